#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"

namespace parlivo {

class ImCustomObject;

namespace ui {
class ProgressBar;
}

// A burn-after-reading picture over the whole window while the finger holds its cell: black,
// the picture fitted inside with its aspect kept, a centred bar while it downloads. It takes
// no touches, so the finger's release still reaches the cell below.
class SingleSnapView : public ui::ImageView {
  public:
    SingleSnapView(const ui::Rect& frame, std::shared_ptr<ImCustomObject> messageObject);
    // initWithFrame:messageObject:
    static std::shared_ptr<SingleSnapView> initWithFrame_messageObject(
        const ui::Rect& frame, std::shared_ptr<ImCustomObject> messageObject);
    std::string kindName() const override { return "SingleSnapView"; }

    const std::shared_ptr<ImCustomObject>& messageObject() const { return messageObject_; }
    const std::shared_ptr<ui::ProgressBar>& progressView() const { return progressView_; }
    // The bar shows the fraction, and hides once it is past 0.99.
    void setProgress(double progress);

  protected:
    void setUp() override;
    void layoutSubviews() override;

  private:
    std::shared_ptr<ImCustomObject> messageObject_;
    std::shared_ptr<ui::ProgressBar> progressView_;
};

}  // namespace parlivo
