/*
 * Sends one page request for the open class's members and feeds the reply to the caller's paged
 * list, so that member screens can share the same request.
 */
#include "classes/ClassMemberPages.h"

#include <string>

#include "api/NetworkServiceClass.h"
#include "classes/ClassTabBarController.h"
#include "records/ModelListOfData.h"

namespace parlivo::ClassMemberPages {

namespace {
constexpr std::int32_t kMemberPageRows = 10;
}  // namespace

// The reply handler keeps a reference to total and writes it after this function returns, so pass
// a field of the screen and not a local variable.
void send(const ScreenRequests& requests, Members& members, std::uint32_t orderBy, std::int32_t page,
          std::int32_t& total) {
    requests.send(
        NetworkServiceClass::
            requestClassOfSearchMemberWithClassId_studentName_loginName_studentNo_orderBy_page_rows_success_failure,
        ClassTabBarController::openClassId(), std::string(), std::string(), std::string(),
        static_cast<std::int64_t>(orderBy), page, kMemberPageRows,
        members
            .reply([&total](const std::shared_ptr<ModelListOfData>& list) {
                // No list means an empty page with the old count, so a known total of 23 is kept.
                if (!list) {
                    return Members::Page{{}, total};
                }
                total = list->total;
                return Members::Page{list->recordsOf<ModelClassMember>(), list->total};
            })
            .quietRefusal());
}

}  // namespace parlivo::ClassMemberPages
