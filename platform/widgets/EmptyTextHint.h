#pragma once

#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

namespace parlivo {

// A hint inside a multi-line text view, shown while the view's text is empty: light grey, in
// the view's font, where the first line of text begins, wrapped to the view's width. It follows
// the user's typing; code that sets the text itself calls textDidChange() after. It takes no
// touches, so a tap on it still reaches the text view.
class EmptyTextHint : public ui::Label {
  public:
    EmptyTextHint(std::weak_ptr<ui::TextView> textView, std::string hint);
    ~EmptyTextHint() override;
    std::string kindName() const override { return "EmptyTextHint"; }

    // Puts the hint into `textView` and answers it.
    static std::shared_ptr<EmptyTextHint> attachTo(const std::shared_ptr<ui::TextView>& textView,
                                                   std::string hint);

    // Shows the hint when the text view is empty, hides it otherwise.
    void textDidChange();

  protected:
    void setUp() override;

  private:
    std::weak_ptr<ui::TextView> textView_;
    std::string hint_;
};

}  // namespace parlivo
