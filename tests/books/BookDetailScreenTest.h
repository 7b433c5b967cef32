/*
 * Sets a detail screen of type Controller on a navigation over a plain first screen, so that tests
 * of different controllers share one set-up. open() has to run before stackKinds() or
 * buttonTitle(), which read the pointers it fills. Controller must be default-constructible and
 * offer setDetailOfBook() and viewDetail() with a btnDownload().
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "books/V3_BookShelfController.h"
#include "fixtures/CatalogueReplies.h"
#include "foundation/BaseViewController.h"
#include "library/ModelBookInfoDetail.h"
#include "platform/ui/NavigationController.h"
#include "study/BookStudyController.h"
#include "tests/support/packages/DownloadScreenTest.h"

namespace parlivo::testing {

inline const std::string kBookDetailScreenPath = std::string("/api/v3/") + endpoint::kBookDetails;

// A book detail screen of either generation over a first screen, the detail of book 7 "7A1"
// served.
template <class Controller>
class BookDetailScreenTest : public DownloadScreenTest {
  protected:
    // Either argument may be empty, as in open("7", "") or open("", "7A1"); the served detail
    // names both id and code, so the screen can learn the one it was not given. The reply is
    // registered before the push, ahead of any request the screen makes on showing.
    void open(const std::string& bookId, const std::string& code) {
        server.on("GET", kBookDetailScreenPath,
                  Reply::envelope(true, detailData({"jh", "7A1", "英语七年级上册", "7"})));
        auto detail = std::make_shared<ModelBookInfoDetail>();
        detail->setBookId(bookId);
        detail->setCode(code);
        screen = std::make_shared<Controller>();
        screen->setDetailOfBook(detail);
        first = std::make_shared<BaseViewController>();
        navigation = showInNavigation(first);
        navigation->pushViewController_animated(screen, false);
        waitForIdle();
    }
    // The navigation's screens by kind: "first", "shelf", "study", "detail" or "other".
    std::vector<std::string> stackKinds() const {
        std::vector<std::string> kinds;
        for (const auto& controller : navigation->viewControllers()) {
            // The first screen is told by identity, the others by type.
            kinds.push_back(controller == first                                             ? "first"
                            : std::dynamic_pointer_cast<V3_BookShelfController>(controller) ? "shelf"
                            : std::dynamic_pointer_cast<BookStudyController>(controller)    ? "study"
                            : std::dynamic_pointer_cast<Controller>(controller)             ? "detail"
                                                                                            : "other");
        }
        return kinds;
    }
    std::string buttonTitle() const {
        return screen->viewDetail()->btnDownload()->currentTitle().value_or("");
    }

    std::shared_ptr<BaseViewController> first;
    // A test may reset or replace this pointer without changing the stack, which navigation holds.
    std::shared_ptr<Controller> screen;
    std::shared_ptr<BaseNavigationController> navigation;
};

}  // namespace parlivo::testing
