#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace parlivo {

// The text of a page menu's text entry in a bordered, scrolling box: the books' markup turned
// into rows of two cells, a dialogue's speaker right-aligned on the left and the utterance on
// the right, or prose across both.
class PopTextView : public ui::View {
  public:
    using ui::View::View;
    std::string kindName() const override { return "PopTextView"; }

    const std::string& content() const { return content_; }
    void setContent(std::string content) { content_ = std::move(content); }
    // Row i is the i-th left and the i-th right label; a prose row's left label is hidden.
    const std::vector<std::shared_ptr<ui::Label>>& leftLabels() const { return leftLabels_; }
    const std::vector<std::shared_ptr<ui::Label>>& rightLabels() const { return rightLabels_; }
    const std::shared_ptr<ui::ScrollView>& scrollContent() const { return scrollContent_; }

    void layoutView();
    // Fills the two columns with the cells' markup.
    void changeHtmlStr(const std::string& text);
    static double getWidthForLabel(const ui::Label& label);
    void btnCloseAction() { removeFromSuperview(); }

  private:
    void addRow(std::string left, std::string right, bool paragraph = false);
    void dropTrailingEmptyRows();
    void placeRows(double scrollWidth);

    std::string content_;
    std::vector<std::shared_ptr<ui::Label>> leftLabels_;
    std::vector<std::shared_ptr<ui::Label>> rightLabels_;
    std::shared_ptr<ui::ScrollView> scrollContent_;
};

}  // namespace parlivo
