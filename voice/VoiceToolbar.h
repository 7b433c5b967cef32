#pragma once

#include <functional>
#include <memory>
#include <string>

#include "library/ModelContentMenuAction.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/View.h"

namespace parlivo {

// The bar at the bottom of the voice screen: start or pause the automatic flow, the best scores,
// and in the middle the role choice ("对话") or the recite sub-modes ("背课文"). The owner sets
// every callback before the bar is used.
class VoiceToolbar : public ui::View {
  public:
    VoiceToolbar();
    static std::shared_ptr<VoiceToolbar> create() { return ui::make<VoiceToolbar>(); }
    std::string kindName() const override { return "VoiceToolbar"; }

    bool isPlay() const { return isPlay_; }
    void setPlayTapped(std::function<void(bool)> block) { playTapped_ = std::move(block); }
    void setBestScoreTapped(std::function<void()> block) { bestScoreTapped_ = std::move(block); }
    void setChangeRoleTapped(std::function<void()> block) { changeRoleTapped_ = std::move(block); }
    void setSegmentChangeBlock(std::function<void(int)> block) { segmentChangeBlock_ = std::move(block); }

    // The start text and the middle of the bar for the mode.
    void updateForAction(const ModelContentMenuAction& action);
    // The pause state ("暂停") while the flow runs, the start state ("开始") otherwise.
    void updatePlayBtn(bool isPlay);

    void btnReadClick();
    void btnRoleClick() { changeRoleTapped_(); }
    void btnRecordClick() { bestScoreTapped_(); }
    void changeMode(ui::SegmentedControl& segments) { segmentChangeBlock_(segments.selectedSegmentIndex()); }

    const std::shared_ptr<ui::Label>& readLabel() const { return readLabel_; }
    const std::shared_ptr<ui::ImageView>& playImageView() const { return playImageView_; }
    const std::shared_ptr<ui::Control>& roleControl() const { return roleControl_; }
    const std::shared_ptr<ui::SegmentedControl>& reciteSegment() const { return reciteSegment_; }

  protected:
    void setUp() override;

  private:
    // One of the bar's three controls: an icon over a label, centred at x.
    std::shared_ptr<ui::Control> makeControl(int tag, double centreX, const std::string& title,
                                             const std::string& icon);

    bool isPlay_ = false;
    std::function<void(bool)> playTapped_;
    std::function<void()> bestScoreTapped_;
    std::function<void()> changeRoleTapped_;
    std::function<void(int)> segmentChangeBlock_;
    std::shared_ptr<ui::Label> readLabel_;
    std::shared_ptr<ui::ImageView> playImageView_;
    std::shared_ptr<ui::Control> roleControl_;
    std::shared_ptr<ui::SegmentedControl> reciteSegment_;
};

}  // namespace parlivo
