#include "device/DeviceSession.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <istream>
#include <ostream>
#include <string_view>
#include <utility>

#include "app/AppDelegate.h"
#include "device/ErrorLine.h"
#include "device/InputLines.h"
#include "device/LineSplitter.h"
#include "foundation/store/DatabaseManager.h"
#include "platform/core/BusyRegistry.h"
#include "platform/core/Clock.h"
#include "platform/core/FirstScreenHold.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Text.h"
#include "platform/core/VisibleControls.h"
#include "platform/im/ImStoreDatabase.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/VideoPlayer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/VisibleViews.h"

namespace parlivo {

namespace {

using Direction = ui::SwipeGestureRecognizer::Direction;

// Long enough for a pause to write its resume data; a transfer stuck on a dead server is not
// waited for beyond it.
constexpr double kTerminateSeconds = 10;
// The request time-out of the API client: the launch's own sign-in has its answer by then.
constexpr double kLaunchSignInSeconds = 10;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isSwipeTarget(const ui::View& view) {
    if (dynamic_cast<const ui::ScrollView*>(&view)) {
        return true;
    }
    return std::any_of(
        view.gestureRecognizers().begin(), view.gestureRecognizers().end(), [](const auto& recognizer) {
            return dynamic_cast<const ui::SwipeGestureRecognizer*>(recognizer.get()) != nullptr;
        });
}

}  // namespace

DeviceSession::DeviceSession(std::ostream& out, std::ostream& errors) : out_(out), errors_(errors) {}

void DeviceSession::launch(ui::DeviceProfile profile, int networkStatus) {
    ui::Screen::mainScreen().setProfile(profile);
    ReachabilityMonitor::shared().setStatus(networkStatus);
    const FirstScreenHold libraryLoadsWait;
    delegate_ = std::make_shared<AppDelegate>();
    ui::Application::sharedApplication().launch(delegate_);
    printScreen();
}

bool DeviceSession::run(const DeviceCommand& command) {
    using Kind = DeviceCommand::Kind;
    // A person looks at the first screen for longer than the launch takes to sign the stored
    // user in again: the first command finds that sign-in answered.
    if (!launchSignInAwaited_) {
        launchSignInAwaited_ = true;
        MainLoop::main().runUntil([this] { return !delegate_->isSigningInAtLaunch(); }, kLaunchSignInSeconds);
    }
    // Replies that arrived since the last command are shown before anything is looked for.
    driver_.settleMidFlight();
    switch (command.kind) {
        case Kind::Quit:
            return false;
        case Kind::Screen:
            break;
        // As a finger: what lies over the view (a row's button over its label) takes the tap.
        case Kind::Tap:
            driver_.fingerTap(shownAs(command.text));
            break;
        case Kind::TapId:
            driver_.fingerTap(driver_.findById(command.text));
            break;
        case Kind::TapPoint:
            tapPoint(command.point);
            break;
        case Kind::Hold:
            driver_.fingerHold(shownAs(command.text), command.number, holding(command.number));
            break;
        case Kind::HoldId:
            driver_.fingerHold(driver_.findById(command.text), command.number, holding(command.number));
            break;
        case Kind::HoldPoint:
            holdPoint(command.point, command.number);
            break;
        case Kind::Type:
            driver_.type(command.text);
            break;
        case Kind::Delete:
            driver_.deleteBackward(static_cast<int>(command.number));
            break;
        case Kind::Clear:
            driver_.clearText();
            break;
        case Kind::Back:
            back();
            break;
        case Kind::Tab:
            tab(command.number);
            break;
        case Kind::SwipeLeft:
            swipe(Direction::Left);
            break;
        case Kind::SwipeRight:
            swipe(Direction::Right);
            break;
        case Kind::SwipeUp:
            swipe(Direction::Up);
            break;
        case Kind::SwipeDown:
            swipe(Direction::Down);
            break;
        case Kind::RotateLeft:
            rotate(ui::InterfaceOrientationLandscapeLeft, "left");
            break;
        case Kind::RotateRight:
            rotate(ui::InterfaceOrientationLandscapeRight, "right");
            break;
        case Kind::RotatePortrait:
            rotate(ui::InterfaceOrientationPortrait, "portrait");
            break;
        case Kind::Alert:
            driver_.pressAlertButton(command.text);
            break;
        case Kind::Wait:
            wait(command.number);
            break;
    }
    printScreen();
    return true;
}

bool DeviceSession::terminate() {
    ui::Application::sharedApplication().terminate();
    auto& loop = MainLoop::main();
    const bool finished = loop.runUntil([&loop] { return BusyRegistry::isIdle(loop); }, kTerminateSeconds);
    // The process ends without letting the record store and the messaging stores go: closed
    // here, each database folds its write-ahead log back into its file.
    DatabaseManager::sharedInstance()->closeDBQueues();
    ImStoreDatabase::closeAll();
    // The clients live on in their single instances: their threads would still run while the
    // process's static objects go.
    HttpClient::stopTransferThreads();
    return finished;
}

int DeviceSession::runScript(std::istream& script) {
    LineSplitter splitter;
    std::deque<std::string> lines;
    const auto nextLine = [&]() -> std::optional<std::string> {
        char buffer[4096];
        while (lines.empty() && script.read(buffer, sizeof buffer).gcount() > 0) {
            splitter.append({buffer, static_cast<std::size_t>(script.gcount())}, lines);
        }
        if (lines.empty()) {
            return splitter.finish();
        }
        std::string line = std::move(lines.front());
        lines.pop_front();
        return line;
    };
    return runLines(nextLine, true, OnFailure::Stop);
}

int DeviceSession::runPrompt(int input, const std::string& prompt) {
    InputLines lines(input);
    const auto nextLine = [&] {
        if (!prompt.empty()) {
            out_ << prompt << std::flush;
        }
        return lines.next();
    };
    return runLines(nextLine, false, OnFailure::GoOn);
}

int DeviceSession::runLines(const std::function<std::optional<std::string>()>& nextLine, bool echo,
                            OnFailure onFailure) {
    for (bool first = true;; first = false) {
        std::optional<std::string> read = nextLine();
        if (!read) {
            return 0;
        }
        std::string_view line = *read;
        if (first && line.starts_with(kByteOrderMark)) {
            line.remove_prefix(kByteOrderMark.size());
        }
        const std::string command = text::trimmed(line);
        if (command.empty() || command.front() == '#') {
            continue;
        }
        if (echo) {
            out_ << "> " << text::withVisibleControls(command) << std::endl;
        }
        try {
            if (!run(DeviceCommand::parse(command))) {
                return 0;
            }
        } catch (const std::exception& error) {
            reportError(error.what());
            if (onFailure == OnFailure::Stop) {
                return 1;
            }
        }
    }
}

std::shared_ptr<ui::View> DeviceSession::shownAs(const std::string& text) const {
    if (!driver_.exists(text) && driver_.existsIcon(text)) {
        return driver_.findByIcon(text);
    }
    return driver_.find(text);
}

void DeviceSession::tapPoint(ui::Point point) {
    requireAnAnswer("tap", point, [&] { driver_.fingerTap(point); });
}

void DeviceSession::holdPoint(ui::Point point, double seconds) {
    requireAnAnswer("hold", point, [&] { driver_.fingerHold(point, seconds, holding(seconds)); });
}

void DeviceSession::requireAnAnswer(const char* action, ui::Point point, const std::function<void()>& touch) {
    // A point is the script's guess at where something is (it differs between the phone and the
    // tablet); one that lands where nothing answers would otherwise pass unnoticed.
    const std::string before = driver_.snapshot();
    const std::size_t playsBefore = playerCalls();
    touch();
    if (driver_.snapshot() == before && playerCalls() == playsBefore) {
        throw DeviceCommandError(
            text::format("%s %g,%g: nothing there answers a %s (the screen did not "
                         "change); %s a text or an #id, or the point of a button or "
                         "hot spot as this screen's frames give it",
                         action, point.x, point.y, action, action));
    }
}

std::function<void()> DeviceSession::holding(double seconds) {
    return [this, seconds] { wait(seconds); };
}

void DeviceSession::back() {
    std::shared_ptr<ui::NavigationBar> bar;
    for (const auto& shown : ui::visibleViews(driver_.root())) {
        if (auto candidate = std::dynamic_pointer_cast<ui::NavigationBar>(shown.view)) {
            bar = std::move(candidate);
        }
    }
    if (!bar) {
        throw DeviceCommandError("back: no navigation bar is shown");
    }
    const auto shownBackButtons = driver_.findAllById("back");
    if (std::find(shownBackButtons.begin(), shownBackButtons.end(), bar->backButton()) !=
        shownBackButtons.end()) {
        driver_.tap(bar->backButton());
        return;
    }
    const auto item = bar->topItem();
    const auto left = item ? item->leftBarButtonItem() : nullptr;
    if (!left) {
        throw DeviceCommandError("back: the navigation bar has neither a back button nor a left button");
    }
    driver_.tap(left->barView());
}

void DeviceSession::tab(double index) {
    std::shared_ptr<ui::TabBar> bar;
    for (const auto& shown : ui::visibleViews(driver_.root())) {
        if (auto candidate = std::dynamic_pointer_cast<ui::TabBar>(shown.view)) {
            bar = std::move(candidate);
        }
    }
    if (!bar) {
        throw DeviceCommandError("tab: no tab bar is shown");
    }
    const auto& buttons = bar->buttons();
    if (index >= static_cast<double>(buttons.size())) {
        throw DeviceCommandError(
            text::format("tab: no tab %g; the tab bar has %zu tabs, counted from 0", index, buttons.size()));
    }
    driver_.tap(buttons[static_cast<std::size_t>(index)]);
}

void DeviceSession::swipe(Direction direction) {
    std::shared_ptr<ui::View> target;
    for (const auto& shown : ui::visibleViews(driver_.root())) {
        if (isSwipeTarget(*shown.view)) {
            target = shown.view;
        }
    }
    if (!target) {
        throw DeviceCommandError("swipe: nothing on screen scrolls or takes a swipe");
    }
    driver_.swipe(target, direction);
}

// A screen that keeps its orientation is said: a turn meant to show a screen laid out again
// would otherwise pass unnoticed. Turning to where the device already is does nothing.
void DeviceSession::rotate(int orientation, const std::string& name) {
    if (ui::Application::sharedApplication().statusBarOrientation() == orientation) {
        return;
    }
    if (!driver_.rotateDevice(orientation)) {
        throw DeviceCommandError("rotate " + name + ": the screen on show does not turn");
    }
}

void DeviceSession::wait(double seconds) {
    // The device's own clock is the system's: time passes for real. Run in-process on a
    // manual clock, the wait moves that clock instead.
    if (std::dynamic_pointer_cast<ManualClock>(Clock::current())) {
        driver_.advanceClock(seconds);
        return;
    }
    MainLoop::main().runUntil([] { return false; }, seconds);
}

void DeviceSession::printScreen() {
    driver_.settleMidFlight();
    const std::string snapshot = driver_.snapshot();
    out_ << snapshot;
    if (snapshot.empty() || snapshot.back() != '\n') {
        out_ << '\n';
    }
    printPlays();
    out_ << std::flush;
}

std::size_t DeviceSession::playerCalls() {
    return CallLog::merged({&AudioPlayer::callLog(), &VideoPlayer::callLog()}).size();
}

void DeviceSession::printPlays() {
    // The players make no sound here, so what starts playing is said under the screen.
    const auto calls = CallLog::merged({&AudioPlayer::callLog(), &VideoPlayer::callLog()});
    for (std::size_t index = std::min(playerCallsShown_, calls.size()); index < calls.size(); ++index) {
        const std::string& call = calls[index];
        for (const char* play : {"AudioPlayer.play(", "VideoPlayer.play("}) {
            const std::string prefix = play;
            if (call.rfind(prefix, 0) == 0 && call.size() > prefix.size()) {
                const std::string path = call.substr(prefix.size(), call.size() - prefix.size() - 1);
                out_ << "plays " << text::withVisibleControls(std::filesystem::path(path).filename().string())
                     << '\n';
            }
        }
    }
    playerCallsShown_ = calls.size();
}

void DeviceSession::reportError(const std::string& message) {
    errors_ << errorLine(message) << std::flush;
}

}  // namespace parlivo
