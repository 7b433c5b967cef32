/*
 * Shows the sentences of a text as table rows and can run through them by itself, playing or
 * evaluating one after another. A run starts in playTapped and loops: playAtIndexPath opens a row,
 * plays its audio or evaluates the user's reading, and the cell's completion callback leads
 * through gotoNextIndexPath to the next row. isInAction_ says whether a run is on, run_ tells
 * delayed steps of an ended run from those of the present one, and previousOpenedCell_ is the one
 * open row. stopAction is the common way to end a run, used by taps, drags, mode changes and
 * leaving the screen.
 */
#include "voice/VoiceEvalViewController.h"

#include <algorithm>
#include <string>

#include "foundation/BaseNavigationController.h"
#include "foundation/GCDTimerManager.h"
#include "foundation/views/HudTessal.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/WeakCallback.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/RecordPermission.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/Animations.h"
#include "platform/ui/Application.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/widgets/Hud.h"
#include "platform/widgets/SideDrawer.h"
#include "records/Analytics.h"
#include "records/LearningRecordType.h"
#include "voice/BestScoreView.h"
#include "voice/SelectRoleViewController.h"
#include "voice/VoiceSettings.h"
#include "voice/VoiceSettingsViewController.h"
#include "voice/VoiceToolbar.h"
#include "voice/cells/VoiceCell.h"
#include "voice/data/VoiceParser.h"

namespace parlivo {
namespace {

// The drawer container this screen sits in (through its navigation controller), or null.
std::shared_ptr<SideDrawer> drawerOf(const ui::ViewController& screen) {
    // The search starts at the parent and climbs, so the nearest enclosing drawer wins.
    for (auto parent = screen.parentViewController(); parent; parent = parent->parentViewController()) {
        if (auto drawer = std::dynamic_pointer_cast<SideDrawer>(parent)) {
            return drawer;
        }
    }
    return nullptr;
}

ui::IndexPath indexPathOfRow(std::int64_t row) {
    return ui::IndexPath{0, static_cast<int>(row)};
}

void stopPlayer(const std::shared_ptr<AudioPlayer>& player) {
    // A null or idle player is left alone, so callers need not check whether a score is sounding.
    if (player && player->isPlaying()) {
        player->stop();
    }
}

// The notifications the screen observes while it is on show, each with its handler.
struct Observed {
    const char* name;
    void (VoiceEvalViewController::*handler)(const Notification&);
};

}  // namespace

VoiceEvalViewController::~VoiceEvalViewController() {
    // Only the timer this screen's rows arm ("timer", their playback): the manager is shared,
    // and every other screen's named timers must keep running.
    GCDTimerManager::sharedInstance().cancelTimer();
    // Removal goes by the address of the Responder base, the same one stopObserving passes.
    NotificationCenter::defaultCenter().removeObserver(static_cast<const ui::Responder*>(this));
}

void VoiceEvalViewController::setAction(const ModelContentMenuAction& action) {
    *action_ = action;
    setTitle(action_->name);
}

void VoiceEvalViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStanderNavBar();
    setLeftStandardImgButton_selectImg_withSel(ui::bundleImageName("nav_back"), "", [this] { backAction(); });
    view()->setBackgroundColor(UIColorHex::colorWithHexString("fbfbfb"));

    // The action must be set before the view loads, as the sentences are parsed from it here.
    // voiceEntity_ is kept because gotoSelectRole takes the role list from it.
    voiceEntity_ = VoiceParser::parseVoice(*action_);
    voices_ = ModelVoiceCell::voiceCellsWithVoice(voiceEntity_);
    previousOpenedCell_ = kNoRowOpen;
    reciteMode_ = 0;
    noVoiceCount_ = 0;
    isInAction_ = false;

    // The order matters: the table reads voices_, and updateForActionChange needs the table and
    // toolbar that layoutView creates.
    layoutView();
    updateForActionChange();
    // The answer is ignored; asking here brings up the question before the first recording.
    RecordPermission::shared().requestRecordPermission([](bool) {});
    startObserving();
}

void VoiceEvalViewController::layoutView() {
    setRightStanderImgButton_selectImg_withSel(ui::bundleImageName("seting"), "",
                                               [this] { toggleRightSide(); });
    if (const auto navigation = navigationController()) {
        title_.emplace(*navigation->navigationBar());
        title_->control()->addTarget(weak_from_this(), ui::TouchUpInside,
                                     [this](ui::Control&) { changeAction(); });
    }

    const auto [width, height] = ui::Screen::mainScreen().bounds().size;
    // At a height of 640 the table gets 640 - 64.5 - 40 = 535.5.
    voiceTableView_ =
        ui::TableView::create({0, 0, width, height - 64.5 - height / 16}, ui::TableViewStyle::Plain);
    voiceTableView_->setBackgroundColor(ui::Color::clearColor());
    voiceTableView_->setBounces(false);
    voiceTableView_->setSeparatorColor(UIColorHex::colorWithHexString("e6e6e6"));
    // As in UIKit, an empty footer keeps a plain table from drawing separators for empty rows
    // below the last sentence.
    voiceTableView_->setTableFooterView(ui::View::create());
    voiceTableView_->setSeparatorInset({});
    voiceTableView_->setLayoutMargins({});
    voiceTableView_->registerClass_forCellReuseIdentifier<VoiceCell>("VoiceCell");
    const auto self = sharedAs<VoiceEvalViewController>();
    voiceTableView_->setDataSource(self);
    voiceTableView_->setDelegate(self);
    view()->addSubview(voiceTableView_);

    toolbar_ = VoiceToolbar::create();
    // The screen owns the toolbar, so the toolbar's callbacks hold the screen weakly to avoid an
    // ownership cycle.
    const auto weakSelf = weak_from_this();
    toolbar_->setPlayTapped(weakCallback(weakSelf, [this](bool start) { playTapped(start); }));
    toolbar_->setSegmentChangeBlock(weakCallback(weakSelf, [this](int mode) { segmentChange(mode); }));
    toolbar_->setChangeRoleTapped(weakCallback(weakSelf, [this] { changeRoleTapped(); }));
    toolbar_->setBestScoreTapped(weakCallback(weakSelf, [this] { bestScoreTapped(); }));
    view()->addSubview(toolbar_);
}

// Brings the whole screen in line with action_. Callers that switch mode write the new name first,
// so stopAction already judges by the new mode. In 对话 the table is refreshed only once a role is
// confirmed, since which rows are the user's depends on it.
void VoiceEvalViewController::updateForActionChange() {
    stopAction();
    setTitle(action_->name);
    if (title_) {
        title_->showTitle(action_->name, *navigationController()->navigationBar());
    }
    if (bestScoreView_) {
        bestScoreView_->removeFromSuperview();
    }
    toolbar_->updateForAction(*action_);
    if (isMode("对话")) {
        gotoSelectRole(true);
    } else {
        refreshTable();
    }
}

// Each call builds a new role screen with three ways out: a confirmed role is stored and the rows
// reloaded, a chosen mode replaces the present one, and back leaves the voice screen as well.
void VoiceEvalViewController::gotoSelectRole(bool animated) {
    const auto roles = std::make_shared<SelectRoleViewController>();
    roles->setRoles(voiceEntity_.roleList);
    const auto self = weak_from_this();
    roles->setSelectRoleCompleted(weakCallback(self, [this](std::int64_t index) {
        // The number is compared with each row's roleId, in the cells and when a run decides whose
        // turn it is.
        roleId_ = index;
        refreshTable();
    }));
    roles->setChangeAction(weakCallback(self, [this](int index) {
        action_->name = VoiceSettings::sharedSettings()->actions().at(static_cast<std::size_t>(index));
        updateForActionChange();
    }));
    roles->setBackToBook(weakCallback(self, [this] { backAction(); }));
    presentViewController_animated_completion(
        BaseNavigationController::withRootViewController<BaseNavigationController>(roles), animated);
}

void VoiceEvalViewController::refreshTable() {
    // The flags are cleared before the reload because row heights and cells are worked out from
    // them.
    for (const auto& voice : voices_) {
        voice->isOpen = false;
    }
    previousOpenedCell_ = kNoRowOpen;
    VoiceSettings::sharedSettings()->scoreAttributes().clear();
    voiceTableView_->reloadData();
    voiceTableView_->setContentOffset({0, 0});
}

// ---- The table --------------------------------------------------------------------------------

int VoiceEvalViewController::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(voices_.size());
}

std::shared_ptr<ui::TableViewCell> VoiceEvalViewController::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const auto cell = std::static_pointer_cast<VoiceCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath("VoiceCell", indexPath));
    const auto& voice = voices_.at(static_cast<std::size_t>(indexPath.row));
    // Cells are reused, so role, index, callback and content are set on every request; a value
    // left out here would carry over from another row.
    cell->setIsMyRole(isMode("对话") && voice->roleId == roleId_);
    cell->setRowIndex(indexPath.row);
    cell->setCancelAction(weakCallback(weak_from_this(), [this] { stopAction(); }));
    cell->configCellWithModel_action_mode(voice, *action_, reciteMode_);
    return cell;
}

std::optional<double> VoiceEvalViewController::tableView_heightForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    // The height comes from the model, not the cell, so a changed isOpen takes effect as soon as
    // the table asks again, even for a row that is off screen.
    return VoiceCell::heightForRowWithModel(*voices_.at(static_cast<std::size_t>(indexPath.row)));
}

void VoiceEvalViewController::tableView_willDisplayCell_forRowAtIndexPath(ui::TableView&,
                                                                          ui::TableViewCell& cell,
                                                                          const ui::IndexPath&) {
    // Together with the table's own zero insets this lets the separators run the full width.
    cell.setLayoutMargins({});
    cell.setPreservesSuperviewLayoutMargins(false);
    cell.setSeparatorInset({});
}

void VoiceEvalViewController::tableView_didSelectRowAtIndexPath(ui::TableView&,
                                                                const ui::IndexPath& indexPath) {
    // A tap on the open row does nothing, and 背课文 ignores row taps during a run. Any other tap
    // opens the tapped row and ends the run.
    if (indexPath.row == previousOpenedCell_ || (isMode("背课文") && isInAction_)) {
        return;
    }
    updateCellWithSelectedIndexPath(indexPath.row);
    stopAction();
}

void VoiceEvalViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    // As in UIKit, only the user's finger counts as dragging, so the scrolling done by
    // playAtIndexPath does not end its own run.
    stopAction();
}

// Closes the open row, if there is one, and opens the given one, so at most one row is open. The
// model's flag is set in any case; the cell is resized only if it exists at the moment.
void VoiceEvalViewController::updateCellWithSelectedIndexPath(std::int64_t row) {
    const auto resize = [this](std::int64_t index, bool open) {
        const auto& voice = voices_.at(static_cast<std::size_t>(index));
        voice->isOpen = open;
        if (const auto cell = cellAt(index)) {
            cell->setIsOpen(open);
            const ui::Rect frame = cell->frame();
            cell->setFrame(
                {frame.origin.x, frame.origin.y, frame.size.width, VoiceCell::heightForRowWithModel(*voice)});
        }
    };
    if (previousOpenedCell_ != kNoRowOpen) {
        resize(previousOpenedCell_, false);
    }
    resize(row, true);
    // An empty update block makes the table ask for heights again without reloading, so the cells
    // and the callbacks set on them stay. Animations are off just for this step and must be
    // switched on again after it.
    ui::setAnimationsEnabled(false);
    voiceTableView_->beginUpdates();
    voiceTableView_->endUpdates();
    ui::setAnimationsEnabled(true);
    previousOpenedCell_ = row;
}

std::shared_ptr<VoiceCell> VoiceEvalViewController::cellAt(std::int64_t row) {
    // Gives null for a row outside voices_ and, as in UIKit, for one whose cell is not on screen,
    // so callers must test the result.
    if (row < 0 || row >= static_cast<std::int64_t>(voices_.size())) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<VoiceCell>(voiceTableView_->cellForRowAtIndexPath(indexPathOfRow(row)));
}

std::vector<std::shared_ptr<VoiceCell>> VoiceEvalViewController::visibleCells() {
    std::vector<std::shared_ptr<VoiceCell>> cells;
    for (const auto& indexPath : voiceTableView_->indexPathsForVisibleRows()) {
        if (const auto cell = cellAt(indexPath.row)) {
            cells.push_back(cell);
        }
    }
    return cells;
}

// ---- Toolbar, title and drawer ----------------------------------------------------------------

void VoiceEvalViewController::segmentChange(int mode) {
    reciteMode_ = mode;
    // During a run the rows above the open one keep their mode, as they are already done. With row
    // 5 open and rows 3 to 8 visible, 5 to 8 change; when idle all six do.
    for (const auto& cell : visibleCells()) {
        if (!isInAction_ || cell->rowIndex() >= previousOpenedCell_) {
            cell->setMode(mode);
        }
    }
}

void VoiceEvalViewController::bestScoreTapped() {
    stopAction();
    // Built once, from the sentences in row order, and kept; updateForActionChange only takes it
    // off the screen, so later taps add the same view again.
    if (!bestScoreView_) {
        std::vector<std::string> contents;
        for (const auto& voice : voices_) {
            contents.push_back(voice->text);
        }
        bestScoreView_ = BestScoreView::initWithContents_action(contents, action_);
    }
    view()->addSubview(bestScoreView_);
}

void VoiceEvalViewController::changeRoleTapped() {
    stopAction();
    gotoSelectRole(true);
}

void VoiceEvalViewController::toggleRightSide() {
    // The open row falls silent and the run ends before the drawer moves. The silence count starts
    // again from 0.
    if (const auto cell = cellAt(previousOpenedCell_)) {
        cell->stopPlayAudio();
        cell->stopVoiceEval();
    }
    if (previousOpenedCell_ != kNoRowOpen) {
        setIsInAction(false);
    }
    setNoVoiceCount(0);
    if (const auto drawer = drawerOf(*this)) {
        drawer->toggleRightDrawerAnimated(true);
    }
}

void VoiceEvalViewController::backAction() {
    // Dismisses the whole container the screen sits in, not just the screen; without a drawer
    // nothing happens.
    if (const auto drawer = drawerOf(*this)) {
        drawer->dismissViewControllerAnimated_completion(true);
    }
}

void VoiceEvalViewController::changeAction() {
    const auto navigation = navigationController();
    if (!navigation || !title_) {
        return;
    }
    if (!actionSelectView_) {
        const auto& actions = VoiceSettings::sharedSettings()->actions();
        // A name that is not among the shared actions gives -1 instead of a row.
        const auto found = std::find(actions.begin(), actions.end(), action_->name);
        actionSelectView_ = PopActionSelectView::create(
            found == actions.end() ? -1 : static_cast<std::int32_t>(found - actions.begin()));
        actionSelectView_->setSelectedActionAtIndex(weakCallback(weak_from_this(), [this](int index) {
            // Only the name changes: the other fields of action_ stay, and the sentences are not
            // parsed again.
            action_->name = VoiceSettings::sharedSettings()->actions().at(static_cast<std::size_t>(index));
            updateForActionChange();
        }));
        actionSelectView_->setSelectCanceled(
            weakCallback(weak_from_this(), [this] { title_->turnArrow(false); }));
    }
    actionSelectView_->showInView(navigation->view());
    title_->turnArrow(true);
}

// ---- The flow ---------------------------------------------------------------------------------

void VoiceEvalViewController::playTapped(bool start) {
    // Stopped for both taps, as a sounding score would otherwise play into the run.
    stopPlayer(VoiceSettings::sharedSettings()->scoreAudioPlayer());
    if (!start) {
        stopAction();
        return;
    }
    if (voices_.empty()) {
        // Nothing to read: the flow stays idle and the bar at its start state.
        toolbar_->updatePlayBtn(false);
        return;
    }
    if (const auto cell = cellAt(previousOpenedCell_)) {
        cell->stopPlayAudio();
        cell->stopVoiceEval();
    }
    // Gives this run its own number, so a delayed step armed earlier no longer matches. It must
    // change before playAtIndexPath arms the first step.
    ++run_;
    setIsInAction(true);
    // A run goes on from the open row, except in 背课文, which always starts at the top. The jump to
    // row 0 is not animated, so the first cells are in place before the visible ones get their
    // mode.
    std::int64_t startRow = previousOpenedCell_;
    if (previousOpenedCell_ == kNoRowOpen || isMode("背课文")) {
        startRow = 0;
        voiceTableView_->scrollToRowAtIndexPath_atScrollPosition_animated(
            indexPathOfRow(0), ui::TableViewScrollPosition::Top, false);
    }
    for (const auto& cell : visibleCells()) {
        cell->setMode(reciteMode_);
    }
    playAtIndexPath(startRow);
}

void VoiceEvalViewController::playAtIndexPath(std::int64_t row) {
    // Selecting scrolls the row to the middle, which puts its cell on screen.
    voiceTableView_->selectRowAtIndexPath_animated_scrollPosition(indexPathOfRow(row), true,
                                                                  ui::TableViewScrollPosition::Middle);
    // A row that is already open, such as the one a run resumes from, is not laid out again.
    if (!voices_.at(static_cast<std::size_t>(row))->isOpen) {
        updateCellWithSelectedIndexPath(row);
    }
    // 自读 and 背课文 go straight to the evaluation, while 跟读 plays the sentence first and evaluates it
    // on completion. In 对话 the role decides: with roleId_ 1, rows of role 1 are read by the user
    // and the others are played.
    const bool evaluates = isMode("自读") || isMode("背课文") ||
                           (isMode("对话") && voices_.at(static_cast<std::size_t>(row))->roleId == roleId_);
    if (evaluates) {
        evalVoiceAtIndexPath(row);
    } else {
        playAudioAtIndexPath(row);
    }
}

void VoiceEvalViewController::playAudioAtIndexPath(std::int64_t row) {
    const auto cell = cellAt(row);
    if (!cell) {
        return;
    }
    if ((isMode("背课文") || isMode("跟读")) && !cell->voiceBtn()->superview()) {
        cell->contentView()->addSubview(cell->voiceBtn());
    }
    const auto self = weak_from_this();
    // The callbacks are replaced for each row, with the row captured by value, and must be in
    // place before playback starts.
    cell->setAutoModeCanceled(weakCallback(self, [this] { setIsInAction(false); }));
    cell->setAudioPlayCompleted(weakCallback(self, [this, row] {
        // Playback can also finish outside a run, and must then not start the next step. Within
        // one, 跟读 stays on the same row to evaluate it and 对话 moves on.
        if (!isInAction_) {
            return;
        }
        if (isMode("跟读") || isMode("自读")) {
            evalVoiceAtIndexPath(row);
        } else {
            gotoNextIndexPath(row);
        }
    }));
    cell->startPlayAudio();
}

void VoiceEvalViewController::evalVoiceAtIndexPath(std::int64_t row) {
    // The evaluation needs the network, so without it the run stops here instead of at the
    // recording.
    if (!ReachabilityMonitor::shared().isReachable()) {
        HudTessal::showHud("没有网络");
        stopAction();
        return;
    }
    const auto cell = cellAt(row);
    if (!cell) {
        return;
    }
    // Reciting row: its audio button is disabled, and the voice button is added if the cell does
    // not show it yet.
    if (isMode("背课文")) {
        cell->audioBtn()->setEnabled(false);
        if (!cell->voiceBtn()->superview()) {
            cell->contentView()->addSubview(cell->voiceBtn());
        }
    }
    const auto self = weak_from_this();
    cell->setAutoModeCanceled(weakCallback(self, [this] { setIsInAction(false); }));
    cell->setVoiceEvalCompleted(weakCallback(self, [this, row] {
        if (isInAction_) {
            gotoNextIndexPath(row);
        }
    }));
    // The count belongs to the screen, not the cell, so silent recordings add up across rows until
    // one with sound sets it back to 0.
    cell->setEvalNoVolumn(weakCallback(self, [this] { setNoVoiceCount(noVoiceCount_ + 1); }));
    cell->setEvalHasVolumn(weakCallback(self, [this] { setNoVoiceCount(0); }));
    const auto& settings = VoiceSettings::sharedSettings()->settings();
    // Without autoRecord nothing is started here; the callbacks are set all the same, and the run
    // goes on once the cell reports a finished evaluation.
    if (settings.autoRecord) {
        // Two guards cover the delay: the cell is held weakly in case it goes, and inThisRun drops
        // the step if the run has ended.
        requests().after(settings.recordDelay(),
                         inThisRun(weakCallback(std::weak_ptr<VoiceCell>(cell),
                                                [cell = cell.get()] { cell->startVoiceEval(); })));
    }
}

void VoiceEvalViewController::gotoNextIndexPath(std::int64_t row) {
    // With 3 rows, row 1 leads to row 2 because 2 < 3; after row 2 the test 3 < 3 fails and the
    // run ends, leaving that row open.
    if (row + 1 < static_cast<std::int64_t>(voices_.size())) {
        requests().after(VoiceSettings::sharedSettings()->settings().contextDelay(),
                         inThisRun([this, row] { playAtIndexPath(row + 1); }));
    } else {
        setIsInAction(false);
    }
}

std::function<void()> VoiceEvalViewController::inThisRun(std::function<void()> step) {
    // The run number is copied now and compared when the step fires. If a step is armed in run 1,
    // a stop makes run_ 2 and a new start 3: isInAction_ is true again, but 1 differs from 3 and
    // the step is dropped.
    return [this, run = run_, step = std::move(step)] {
        if (isInAction_ && run == run_) {
            step();
        }
    };
}

void VoiceEvalViewController::setNoVoiceCount(std::int32_t count) {
    noVoiceCount_ = count;
    // Two silent reports in a row end the run. Silence, sound, silence counts 1, 0, 1 and goes on.
    // stopAction resets the field directly, so this setter is not entered again.
    if (count == 2) {
        stopAction();
    }
}

void VoiceEvalViewController::setIsInAction(bool inAction) {
    // Repeated calls with the same value do nothing, so stopping an idle screen shows no message.
    if (inAction == isInAction_) {
        return;
    }
    isInAction_ = inAction;
    // Ending a run makes its delayed steps stale at once, before the settings and toolbar hear of
    // it.
    if (!inAction) {
        ++run_;
    }
    // The shared settings and the play button mirror the flag, so it should be changed through
    // this method once the toolbar exists.
    VoiceSettings::sharedSettings()->setIsInAction(inAction);
    toolbar_->updatePlayBtn(inAction);
    if (!inAction) {
        HudTessal::showHud("自动模式已停止");
    }
}

// Can be called at any time after layoutView, running or not. A run always has an open row,
// because playAtIndexPath opens one, so without an open row there is nothing to end.
void VoiceEvalViewController::stopAction() {
    stopPlayer(VoiceSettings::sharedSettings()->scoreAudioPlayer());
    if (previousOpenedCell_ != kNoRowOpen) {
        if (const auto cell = cellAt(previousOpenedCell_)) {
            cell->stopPlayAudio();
            cell->stopVoiceEval();
        }
        setIsInAction(false);
    }
    // segmentChange may have skipped rows above the open one during the run; here the visible
    // cells all get the chosen mode.
    if (isMode("背课文")) {
        for (const auto& cell : visibleCells()) {
            cell->setMode(reciteMode_);
        }
    }
    noVoiceCount_ = 0;
}

// ---- Appearance and notifications -------------------------------------------------------------

void VoiceEvalViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Observed again when the screen shows after a screen it presented has closed.
    startObserving();
    // Each appearance begins a stretch of tracked time, which viewWillDisappear ends.
    Analytics::sharedInstance()->beginTrackEvent(LearningRecordTypeVoiceEvaluation);
}

void VoiceEvalViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // After this a network or resign-active notification no longer reaches a screen that is
    // leaving; viewDidAppear registers again.
    stopObserving();
    stopAction();
    Analytics::sharedInstance()->endTrackEvent(LearningRecordTypeVoiceEvaluation);
}

void VoiceEvalViewController::startObserving() {
    static constexpr Observed kObserved[] = {
        {ui::kApplicationWillResignActiveNotification, &VoiceEvalViewController::appWillResignActive},
        {ReachabilityMonitor::didChangeNotification, &VoiceEvalViewController::networkDidChange},
        {kShowHideWordColorNotification, &VoiceEvalViewController::showHideWordColor},
    };
    // Both viewDidLoad and the first viewDidAppear come here; without the flag each handler would
    // be registered twice and run twice per notification.
    if (observing_) {
        return;
    }
    observing_ = true;
    for (const Observed& observed : kObserved) {
        NotificationCenter::defaultCenter().addObserver(
            weak_from_this(), observed.name, nullptr,
            [this, handler = observed.handler](const Notification& notification) {
                (this->*handler)(notification);
            });
    }
}

void VoiceEvalViewController::stopObserving() {
    // The flag must fall together with the registrations, or the next startObserving would return
    // early and the screen would stay deaf.
    observing_ = false;
    NotificationCenter::defaultCenter().removeObserver(static_cast<const ui::Responder*>(this));
}

void VoiceEvalViewController::appWillResignActive(const Notification&) {
    // Messages on the key window are cleared first; stopAction may then put up its own.
    if (const auto window = ui::Application::sharedApplication().keyWindow()) {
        Hud::hideAll(std::static_pointer_cast<ui::View>(window), false);
    }
    stopAction();
}

void VoiceEvalViewController::networkDidChange(const Notification& notification) {
    const auto& status = notification.userInfo;
    // The checks run from the outside in, so a payload that is no object, lacks the key or holds
    // no number is ignored. Only status 0 stops the flow, which covers a connection lost after
    // evalVoiceAtIndexPath has tested it.
    if (status.is_object() && status.contains(ReachabilityMonitor::statusKey) &&
        status[ReachabilityMonitor::statusKey].is_number() &&
        status[ReachabilityMonitor::statusKey].get<int>() == 0) {
        HudTessal::showHud("网络中断，请检查");
        stopAction();
    }
}

void VoiceEvalViewController::showHideWordColor(const Notification& notification) {
    // The notification's object carries the switch; a missing one, or one of another type, counts
    // as off.
    const bool* on = notification.objectAs<bool>();
    for (const auto& cell : visibleCells()) {
        cell->updateWordColor(on && *on);
    }
}

}  // namespace parlivo
