#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/BaseViewController.h"
#include "library/ModelContentMenuAction.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "voice/PopActionSelectView.h"
#include "voice/VoiceTitleControl.h"
#include "voice/data/ModelVoice.h"
#include "voice/data/ModelVoiceCell.h"

namespace parlivo {

class BestScoreView;
class VoiceCell;
class VoiceToolbar;

// The voice evaluation screen of one voice item of a page menu, the centre of a side drawer
// whose right drawer holds the voice settings. It keeps its own copy of the item, whose name is
// the mode; the sentences are rows of VoiceCell. Its automatic flow goes from a sentence to the
// next, playing and/or evaluating each by the mode and the chosen role, until the last one, a
// stop or a failure. Its time counts as voice evaluation time while it is on show.
//
// The flow: idle -> running (the start button) -> idle (the last row, a pause, any stop). Each
// run has a number; a wait of the flow (before recording, before the next row) belongs to its run
// and does nothing once the flow stopped or another run began.
class VoiceEvalViewController : public BaseViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
  public:
    static constexpr std::int64_t kNoRowOpen = std::numeric_limits<std::int64_t>::max();

    VoiceEvalViewController() { setEdgesForExtendedLayout(ui::RectEdgeNone); }
    ~VoiceEvalViewController() override;

    const ModelContentMenuAction& action() const { return *action_; }
    // A copy: the page's menu keeps its own item.
    void setAction(const ModelContentMenuAction& action);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The settings drawer opens or closes; the flow stops.
    void toggleRightSide();
    // Back to the study screen: the drawer container is dismissed.
    void backAction() override;
    // The title tapped: the mode pop-up.
    void changeAction();

    // ---- The flow
    void playTapped(bool start);
    void stopAction();
    bool isInAction() const { return isInAction_; }
    std::int64_t roleId() const { return roleId_; }
    std::int32_t reciteMode() const { return reciteMode_; }
    std::int64_t previousOpenedCell() const { return previousOpenedCell_; }
    const std::vector<std::shared_ptr<ModelVoiceCell>>& voices() const { return voices_; }
    const std::shared_ptr<ui::TableView>& voiceTableView() const { return voiceTableView_; }
    const std::shared_ptr<VoiceToolbar>& toolbar() const { return toolbar_; }
    const std::shared_ptr<BestScoreView>& bestScoreView() const { return bestScoreView_; }
    const std::optional<VoiceTitleControl>& titleControl() const { return title_; }

    // ---- The table
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    void tableView_willDisplayCell_forRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                     const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

  private:
    void layoutView();
    void updateForActionChange();
    void gotoSelectRole(bool animated);
    void refreshTable();
    void updateCellWithSelectedIndexPath(std::int64_t row);
    void segmentChange(int mode);
    void bestScoreTapped();
    void changeRoleTapped();

    // The flow's steps.
    void playAtIndexPath(std::int64_t row);
    void playAudioAtIndexPath(std::int64_t row);
    void evalVoiceAtIndexPath(std::int64_t row);
    void gotoNextIndexPath(std::int64_t row);
    // The step, run only while the same run goes on (for a delayed step of the run).
    std::function<void()> inThisRun(std::function<void()> step);
    void setIsInAction(bool inAction);
    void setNoVoiceCount(std::int32_t count);
    // The row's cell while it is on screen, else null.
    std::shared_ptr<VoiceCell> cellAt(std::int64_t row);
    std::vector<std::shared_ptr<VoiceCell>> visibleCells();
    bool isMode(const char* name) const { return action_->name == name; }

    // ---- Notifications, observed from load until the screen will disappear
    void startObserving();
    void stopObserving();
    void appWillResignActive(const Notification& notification);
    void networkDidChange(const Notification& notification);
    void showHideWordColor(const Notification& notification);

    // Shared with the best-score view, so its rows always read the current mode.
    std::shared_ptr<ModelContentMenuAction> action_ = std::make_shared<ModelContentMenuAction>();
    ModelVoice voiceEntity_;
    std::vector<std::shared_ptr<ModelVoiceCell>> voices_;
    std::int64_t previousOpenedCell_ = kNoRowOpen;
    std::int64_t roleId_ = 0;
    bool isInAction_ = false;
    std::uint64_t run_ = 0;
    std::int32_t reciteMode_ = 0;
    std::int32_t noVoiceCount_ = 0;
    bool observing_ = false;

    std::optional<VoiceTitleControl> title_;
    std::shared_ptr<PopActionSelectView> actionSelectView_;
    std::shared_ptr<VoiceToolbar> toolbar_;
    std::shared_ptr<ui::TableView> voiceTableView_;
    std::shared_ptr<BestScoreView> bestScoreView_;
};

}  // namespace parlivo
