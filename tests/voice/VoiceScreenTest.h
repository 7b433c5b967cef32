#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fixtures/BookPackageBuilder.h"
#include "foundation/BaseNavigationController.h"
#include "foundation/store/DBInit.h"
#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/core/Text.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/speech/SpeechEngine.h"
#include "platform/speech/SpeechEvaluator.h"
#include "platform/ui/Window.h"
#include "platform/widgets/Hud.h"
#include "platform/widgets/SideDrawer.h"
#include "tests/support/screens/ScreenTest.h"
#include "voice/VoiceEvalViewController.h"
#include "voice/VoiceSettings.h"
#include "voice/VoiceSettingsViewController.h"
#include "voice/VoiceToolbar.h"
#include "voice/cells/VoiceCell.h"

namespace parlivo::testing {

// The voice screen over a plain screen, on a book written for the test whose page 3 offers one
// voice item; the evaluator answers scripted readings.
class VoiceScreenTest : public ScreenTest {
  protected:
    static constexpr const char* kBook = "V1";
    static constexpr const char* kUnit = "MODULE 1 - Unit 1";

    void SetUp() override {
        ScreenTest::SetUp();
        DBInit::dbInit();
        ReachabilityMonitor::shared().setStatus(ReachabilityMonitor::kReachableViaWiFi);
        ReachabilityMonitor::shared().startMonitoring();
        // Where the evaluator records, as the application's start-up sets it.
        SpeechEngine::shared().setLogFolder(Sandbox::current().cachesPath());
        VoiceSettings::sharedSettings()->setActions({"跟读", "自读", "对话", "背课文"});
    }

    static void writeBook(const VoiceData& voice) {
        BookPackageBuilder book(kBook);
        book.contentPages(3).module("MODULE 1", 1, 3).unit("Unit 1", 1, 3);
        book.page(3).menu(Menu("m301", 900, 80).voice("RolePlay", "对话", "a1/voice.xml", voice));
        book.write();
    }

    // Sentences of one role, "Sentence one." … in order.
    static VoiceData sentences(int count) {
        static const char* const kWords[] = {"one", "two",   "three", "four", "five",
                                             "six", "seven", "eight", "nine", "ten"};
        VoiceData voice;
        voice.role("Li Ming");
        for (int i = 0; i < count; ++i) {
            voice.sentence(0, std::string("Sentence ") + kWords[i % 10] +
                                  (i >= 10 ? " " + std::to_string(i) : "") + ".");
        }
        return voice;
    }

    static ModelContentMenuAction voiceAction(const std::string& name) {
        ModelContentMenuAction action;
        action.action = "RolePlay";
        action.name = name;
        action.bid = kBook;
        action.moduleName = kUnit;
        action.fileName = "a1";
        return action;
    }

    // The screen in a drawer with the settings, presented over a plain screen as the study
    // screen does.
    std::shared_ptr<VoiceEvalViewController> open(const std::string& mode) {
        host = std::make_shared<ui::ViewController>();
        show(host);
        screen = std::make_shared<VoiceEvalViewController>();
        screen->setAction(voiceAction(mode));
        navigation = BaseNavigationController::withRootViewController<BaseNavigationController>(screen);
        drawer = std::make_shared<SideDrawer>(
            navigation, BaseNavigationController::withRootViewController<BaseNavigationController>(
                            std::make_shared<VoiceSettingsViewController>()));
        host->presentViewController_animated_completion(drawer, false);
        driver.settle();
        return screen;
    }

    std::shared_ptr<VoiceCell> cell(int row) {
        return std::dynamic_pointer_cast<VoiceCell>(
            screen->voiceTableView()->cellForRowAtIndexPath(ui::IndexPath{0, row}));
    }

    void openRow(int row) { driver.tap(cell(row)); }

    // A reading's result as the evaluator writes it: the total and the words of one sentence.
    static std::string readingXml(float total, const std::vector<std::pair<std::string, float>>& words,
                                  bool rejected = false) {
        std::string xml = "<?xml version=\"1.0\" ?><xml_result><read_sentence lan=\"en\"><rec_paper>";
        xml += text::format("<read_chapter total_score=\"%g\" is_rejected=\"%s\"><sentence>", total,
                            rejected ? "true" : "false");
        for (const auto& [content, score] : words) {
            xml += text::format("<word content=\"%s\" total_score=\"%g\"/>", content.c_str(), score);
        }
        return xml + "</sentence></read_chapter></rec_paper></read_sentence></xml_result>";
    }

    // The next evaluation hears speech for `volumes` reports, then answers the result.
    static void scriptReading(const std::optional<std::string>& xml, int volumes = 3,
                              std::optional<SpeechError> error = std::nullopt) {
        SpeechEvaluator::sharedInstance().scriptNextEvaluation({std::vector<int>(volumes, 20), error, xml});
    }
    static void scriptScore(float total) { scriptReading(readingXml(total, {{"Sentence", total}})); }
    // A reading without speech: the evaluator rejects it.
    static void scriptSilence() {
        SpeechEvaluator::sharedInstance().scriptNextEvaluation(
            {{0, 0, 0}, SpeechError{0, ""}, readingXml(0, {}, true)});
    }

    // The tips that show while the clock moves on, in order of first sight.
    std::vector<std::string> tipsDuring(double seconds) {
        std::vector<std::string> seen;
        driver.advanceClockUntil(
            [&] {
                for (const auto& hud : Hud::allForView(window())) {
                    if (std::find(seen.begin(), seen.end(), hud->labelText()) == seen.end()) {
                        seen.push_back(hud->labelText());
                    }
                }
                return false;
            },
            seconds);
        return seen;
    }

    std::string startText() const { return screen->toolbar()->readLabel()->text(); }
    void tapStart() { driver.tap(screen->toolbar()->readLabel()); }
    // A recite sub-mode's segment, tapped where it lies.
    void chooseSubMode(int index) {
        const auto& segments = screen->toolbar()->reciteSegment();
        const ui::Size size = segments->bounds().size;
        driver.tapAt(segments, {size.width * (index * 2 + 1) / 6, size.height / 2});
    }

    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<VoiceEvalViewController> screen;
    std::shared_ptr<BaseNavigationController> navigation;
    std::shared_ptr<SideDrawer> drawer;
};

}  // namespace parlivo::testing
