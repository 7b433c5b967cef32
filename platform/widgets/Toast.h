#pragma once

#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace parlivo {

class Timer;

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
