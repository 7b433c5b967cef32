#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/widgets/HudMode.h"

namespace parlivo {

class Timer;

// A progress panel over another view: the HUD covers the view (and follows its size) with a
// small panel in its centre showing, by its mode, a spinner, the progress, a custom view or
// nothing, above a label and a details label. It takes user interaction, so it blocks the
// touches meant for what it covers; with interaction off they pass through.
//
// Hiding applies at once (the platform fades it out): the HUD leaves its view, or only turns
// transparent when removeFromSuperViewOnHide is off. A delayed hide is a main-loop timer by
// the Clock that holds the HUD weakly: a HUD that is gone by then is left alone.
class Hud : public ui::View {
  public:
    explicit Hud(const ui::Rect& frame = {});
    ~Hud() override;
    std::string kindName() const override { return "Hud"; }
    // The label texts and "hud".
    void describe(ui::ViewDescription& description) const override;

    // A new HUD in spinner mode over `view`, sized to its bounds, removed from it on hide;
    // null without a view.
    static std::shared_ptr<Hud> show(const std::shared_ptr<ui::View>& view, bool animated);
    // The HUDs directly over `view`, bottom to top (none without a view).
    static std::vector<std::shared_ptr<Hud>> allForView(const std::shared_ptr<ui::View>& view);
    // Hides every HUD over `view`, each removed from it; answers how many.
    static int hideAll(const std::shared_ptr<ui::View>& view, bool animated);

    HudMode mode() const { return mode_; }
    void setMode(HudMode mode);
    // Shown in CustomView mode, at its own size.
    const std::shared_ptr<ui::View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<ui::View> view);
    const std::string& labelText() const { return label_->text(); }
    void setLabelText(std::string text);
    const std::string& detailsLabelText() const { return detailsLabel_->text(); }
    void setDetailsLabelText(std::string text);
    // 0 … 1, shown in the determinate modes.
    float progress() const { return progress_; }
    void setProgress(float progress);
    bool removeFromSuperViewOnHide() const { return removeFromSuperViewOnHide_; }
    void setRemoveFromSuperViewOnHide(bool remove) { removeFromSuperViewOnHide_ = remove; }

    void hide(bool animated);
    // Replaces any hide planned before.
    void hideAfterDelay(bool animated, double delay);

    // The panel and what it holds, for layout checks.
    const std::shared_ptr<ui::View>& panel() const { return panel_; }
    const std::shared_ptr<ui::View>& indicator() const { return indicator_; }

    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    bool isDeterminate() const;
    // Puts the view that the mode asks for into the panel.
    void updateIndicator();
    void cancelPlannedHide();

    HudMode mode_ = HudMode::Indeterminate;
    std::shared_ptr<ui::View> panel_;
    std::shared_ptr<ui::View> indicator_;
    std::shared_ptr<ui::View> customView_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::Label> detailsLabel_;
    float progress_ = 0;
    bool removeFromSuperViewOnHide_ = false;
    std::shared_ptr<Timer> hideTimer_;
};

}  // namespace parlivo
