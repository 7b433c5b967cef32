#pragma once

#include <cstdint>
#include <memory>

#include "foundation/PagedList.h"
#include "foundation/ScreenRequests.h"
#include "records/ModelClassMember.h"

namespace parlivo::ClassMemberPages {

using Members = PagedList<std::shared_ptr<ModelClassMember>>;

// Asks, through the screen's sender, for `page` of the open class's members in `orderBy`, ten a
// page, into `members`; `total` takes the server's count. Both belong to the screen, whose
// replies end with it. A refusal only ends the page.
void send(const ScreenRequests& requests, Members& members, std::uint32_t orderBy, std::int32_t page,
          std::int32_t& total);

}  // namespace parlivo::ClassMemberPages
