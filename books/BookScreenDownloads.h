#pragma once

#include <optional>
#include <string>

#include "platform/net/HttpError.h"

namespace parlivo {

class BaseViewController;
class V3_BooksOfDownloadManager;

// What the bookshelf and the book detail screen do alike around whole-book downloads.
namespace bookscreen {

// Starts the whole book of code `eid`, or restarts it after a failure, unless its folder is on
// the device already: false then, and nothing is started.
bool startWholeBook(V3_BooksOfDownloadManager& manager, const std::string& eid, bool afterFailure);

// The tip for a package address that did not come: none in the reply, or a device date the
// server refused (440); other errors show none.
void showLocationFailureTip(BaseViewController& screen, const std::optional<HttpError>& error);

}  // namespace bookscreen
}  // namespace parlivo
