#pragma once

#include <memory>
#include <optional>

#include "foundation/BaseViewController.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"

namespace parlivo {

// Posted by the settings drawer when the word-colour switch changes; the object is the new
// state as a bool.
inline constexpr const char* kShowHideWordColorNotification = "ShowHideWordColor";

// The voice settings, the right drawer of the voice evaluation screen: four rows that switch
// word colours and automatic recording and choose the record delay (shown only while automatic
// recording is on) and the sentence-switch delay. Every change is saved at once.
class VoiceSettingsViewController : public BaseViewController,
                                    public ui::TableViewDelegate,
                                    public ui::TableViewDataSource {
  public:
    VoiceSettingsViewController() { setEdgesForExtendedLayout(ui::RectEdgeNone); }

    void viewDidLoad() override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    void tableView_willDisplayCell_forRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                     const ui::IndexPath& indexPath) override;

    // A switch button: tag 0 word colours, tag 1 automatic recording.
    void toggleBtn(ui::Button& button);
    // A delay's segments: tag 0 the record delay, tag 1 the sentence-switch delay.
    void changeInterval(ui::SegmentedControl& segments);

  private:
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace parlivo
