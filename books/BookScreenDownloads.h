#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/HttpError.h"

namespace parlivo {

class BaseViewController;
class V3_BooksOfDownloadManager;

// What the bookshelf and the book detail screen do alike around whole-book downloads.
namespace bookscreen {

// Wi-Fi: runs the action; mobile data: runs it once the user agrees; no network: tells the user.
void runWhenOnline(const std::function<void()>& action);

// Starts the whole book of code `eid`, or restarts it after a failure, unless its folder is on
// the device already: false then, and nothing is started.
bool startWholeBook(V3_BooksOfDownloadManager& manager, const std::string& eid, bool afterFailure);

// A callback for the manager, which answers on its own queue: runs `work` on the main queue
// while `owner` lives.
std::function<void()> onMainWhileAlive(std::weak_ptr<const void> owner, std::function<void()> work);

// The tip for a package address that did not come: none in the reply, or a device date the
// server refused (440); other errors show none.
void showLocationFailureTip(BaseViewController& screen, const std::optional<HttpError>& error);

}  // namespace bookscreen
}  // namespace parlivo
