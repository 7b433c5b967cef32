#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "library/UserBookShelfOnLocal.h"
#include "platform/net/HttpError.h"

namespace parlivo {

class BaseViewController;
class BookDetailPanelScreen;
class ModelBookInfoDetail;
class V3_BooksOfDownloadManager;

namespace ui {
class ViewController;
}

// What the bookshelves and the book detail screens of both generations do alike around
// whole-book downloads.
namespace bookscreen {

// Posted by the resume pass when the application comes back: screens showing downloads refresh.
inline constexpr const char* kUpdateAllDownloadNotification = "becomeUpdateAllDownload";
// The detail screens' download kind of the whole book (the other kinds are previews).
inline constexpr std::uint64_t kWholeBook = 3;

// Starts the whole book of code `eid`, or restarts it after a failure, unless its folder is on
// the device already: false then, and nothing is started.
bool startWholeBook(V3_BooksOfDownloadManager& manager, const std::string& eid, bool afterFailure);

// The tip for a package address that did not come: none in the reply, or a device date the
// server refused (440); other errors show none.
void showLocationFailureTip(BaseViewController& screen, const std::optional<HttpError>& error);

// Asks for the full detail of the book `opened` names (its id and code, for the login user):
// `show` gets it on the screen; a refusal, an empty answer or a failure shows the tip
// "获取书本详情失败".
void loadDetail(BaseViewController& screen, const ModelBookInfoDetail& opened,
                std::function<void(std::shared_ptr<ModelBookInfoDetail>)> show);

// The navigation stack of `screen` becomes [its first screen, `next`], without animation and
// with the bottom bar hidden; nothing when `screen` is not in a stack.
void replaceAboveFirstScreen(ui::ViewController& screen, std::shared_ptr<ui::ViewController> next);

// Pushes `detail`, a detail screen of either generation, for the book of id `bookId` on the
// stack of `screen`, animated and with the bottom bar hidden.
void pushDetailOfBook(ui::ViewController& screen, std::shared_ptr<BookDetailPanelScreen> detail,
                      const std::string& bookId);
// Pushes the study screen of the shelf item's book on the stack of `screen`, animated and with
// the bottom bar hidden.
void pushStudyOfBook(ui::ViewController& screen, const UserBookShelfOnLocal& item);
// Points the device rows of the shelf item's book at `folder`, or records the book on the
// device from the item when it has none.
void recordBookOnDevice(const UserBookShelfOnLocal& item, const std::string& folder);

}  // namespace bookscreen
}  // namespace parlivo
