#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace parlivo {

class Timer;

// A toast as it was shown, kept after it has gone: what a test reads of the toasts a screen
// showed, however soon they left or their screen went.
struct ShownToast {
    std::string text;
    // Where it stood in the view: "bottom", "center" or "top".
    std::string position;
    // How long it was to stay, in seconds.
    double duration = 0;
    // The view it stood on; empty once that view is gone, so the record keeps no screen alive.
    std::weak_ptr<ui::View> view;
};

// A short message in a small dark panel over a view, gone after its duration. It takes no
// touches. The removal is a main-loop timer by the Clock that holds the toast weakly: when the
// view (and the toast with it) is gone by then, nothing happens.
class Toast : public ui::View {
  public:
    explicit Toast(std::string text);
    ~Toast() override;
    std::string kindName() const override { return "Toast"; }
    // The text and "toast".
    void describe(ui::ViewDescription& description) const override;

    // Shows `text` over `view` for `duration` seconds, at the "bottom", "center" or "top" of
    // the view (any other position is the bottom); null without a view.
    static std::shared_ptr<Toast> showAt(const std::shared_ptr<ui::View>& view, const std::string& text,
                                         double duration, const std::string& position);

    const std::string& text() const { return label_->text(); }

    // Every toast showAt has shown since the single instances were last reset (once a test, as
    // the rest of the test kit), oldest first, whether it is still up or not. Main thread only.
    static std::vector<ShownToast> everShown();

  protected:
    void setUp() override;

  private:
    // Sizes the panel to the text within `view` and places it at `position`.
    void placeIn(const ui::View& view, const std::string& position);

    std::string initialText_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<Timer> removal_;
};

}  // namespace parlivo
