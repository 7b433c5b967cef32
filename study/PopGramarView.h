#pragma once

#include <memory>
#include <string>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace parlivo {

// A page's grammar note over the study screen: the books' text-field markup made plain,
// rendered into one label that scrolls, the pop-up shrunk around it and centred where it
// stood. While it is on screen, time of the kind "know" counts.
class PopGramarView : public ui::View {
  public:
    using ui::View::View;
    std::string kindName() const override { return "PopGramarView"; }

    const std::shared_ptr<ui::ScrollView>& scrollContent() const { return scrollContent_; }

    // Builds the pop-up from the note and returns its new size; the rectangle is not used.
    ui::Size layoutViewWithContentStr_withContentViewFrame(const std::string& content, const ui::Rect& frame);
    // The text-field markup as plain HTML with line breaks.
    static std::string flantHtml(const std::string& html);
    void didMoveToSuperview() override;

  private:
    std::shared_ptr<ui::ScrollView> scrollContent_;
};

}  // namespace parlivo
