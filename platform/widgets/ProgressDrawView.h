#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/View.h"

namespace parlivo {

// A view that draws a progress (a fraction from 0 to 1) in its drawRect. Setting the progress
// may happen on any thread: the value is stored at once and the redraw follows on the main
// thread, if the view still lives then.
class ProgressDrawView : public ui::View {
  public:
    explicit ProgressDrawView(const ui::Rect& frame = {});
    std::string kindName() const override { return "ProgressDrawView"; }
    // "progress=…", six significant digits.
    void describe(ui::ViewDescription& description) const override;

    double progress() const { return progress_.load(); }
    void setProgress(double progress);

    // Draws `text` so that its measured size is centred in `frameSize`; the attributes give the
    // font (the system font of 17 points unless set) and the colour (black unless set).
    static void drawCenterProgressText(ui::GraphicsContext& context, ui::Size frameSize,
                                       const std::string& text, const ui::TextAttributes& attributes);
    // The same, centred in this view's frame.
    void setCenterProgressText_withAttributes(ui::GraphicsContext& context, const std::string& text,
                                              const ui::TextAttributes& attributes) const;

  private:
    std::atomic<double> progress_{0};
};

}  // namespace parlivo
