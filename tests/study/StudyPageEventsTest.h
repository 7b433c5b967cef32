#pragma once

#include <memory>
#include <string>

#include "foundation/BaseNavigationController.h"
#include "platform/core/Text.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Label.h"
#include "records/LearningRecordType.h"
#include "records/ModelLearningRecord.h"
#include "study/BookStudyController.h"
#include "study/PopWordView.h"
#include "tests/study/StudyScreenTest.h"

namespace parlivo::testing {

// The study screen of a book built by the test, opened on its page 2, for the events its
// hot spots and menus post.
class StudyPageEventsTest : public StudyScreenTest {
  protected:
    void SetUp() override {
        StudyScreenTest::SetUp();
        UserDefaults::standardUserDefaults().setBool("StudyPageGuideLoaded", true);
        UserDefaults::standardUserDefaults().setBool("StudyPageMenuGuideLoaded", true);
    }

    // A book whose page 2 (position 3) carries `word` and a menu.
    static void writeBook(WordEntry word) {
        BookPackageBuilder book("W1");
        book.grade("jh").covers(1).contentPages(3);
        book.module("MODULE 1", 1, 3);
        book.page(2).word(std::move(word)).menu(Menu("m1", 900, 80).audio("播放录音", "a.mp3"));
        book.write();
    }

    // Opens the book on the study screen at page 2 (position 3) in the mode of `tab`.
    void openAtPageTwo(const std::string& bookEid, const std::string& tab) {
        screen = std::make_shared<BookStudyController>();
        screen->setBookId("42");
        screen->setBookEid(bookEid);
        navigation = showInNavigation(std::make_shared<BaseViewController>());
        navigation->pushViewController_animated(screen, false);
        testing::waitForIdle();
        pages()->displayPageCurIndex(3);
        driver.settle();
        driver.tap(tab);
    }
    void openAtWords() { openAtPageTwo("W1", "重点词汇"); }
    void leave() {
        navigation->popViewControllerAnimated(false);
        driver.settleMidFlight();
    }

    std::shared_ptr<ImageBrowerView> pages() const { return driver.findByKind<ImageBrowerView>(); }
    void tapWord() { driver.tap(pages()->getDisplayCenterView()->wordLayer()->arrCtrlsSource().at(0)); }
    std::shared_ptr<PopWordView> wordCard() const {
        const auto cards = driver.findAllByKind<PopWordView>();
        return cards.empty() ? nullptr : cards.front();
    }
    // The label of the card showing `text`; null when there is none.
    std::shared_ptr<ui::Label> cardLabel(const std::string& text) const {
        for (const auto& view : wordCard()->scrollContent()->subviews()) {
            const auto label = std::dynamic_pointer_cast<ui::Label>(view);
            if (label && text::trimmed(label->text()) == text) {
                return label;
            }
        }
        return nullptr;
    }

    static double recordedSeconds(LearningRecordType kind) {
        double seconds = 0;
        for (const auto& row : ModelLearningRecord::all()) {
            if (row->type() == kind) {
                seconds += row->interval();
            }
        }
        return seconds;
    }

    std::shared_ptr<BookStudyController> screen;
    std::shared_ptr<BaseNavigationController> navigation;
};

}  // namespace parlivo::testing
