#pragma once

#include <memory>
#include <string>

#include "foundation/BaseView.h"
#include "platform/core/Value.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

namespace parlivo {

// The dictionary's content: a field for an English word, the search button and the word's
// entries from the dictionary package as one scrolling text.
class DictionaryView : public BaseView, public ui::TextFieldDelegate {
  public:
    DictionaryView();
    std::string kindName() const override { return "DictionaryView"; }

    const std::shared_ptr<ui::TextField>& textField() const { return textField_; }
    const std::shared_ptr<ui::Label>& wordLabel() const { return wordLabel_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }

    void layoutView();
    // Looks the typed word up and shows its entries, or why there are none.
    void search();
    bool textFieldShouldReturn(ui::TextField& textField) override;
    // Sizes the label and the scroll content to the shown text.
    void resetLabelHeight();

    // Each appends one part of a word file (as the XML reader gives it) to `str`.
    void appendEntry_str(const Value& entry, ui::AttributedString& str);
    void appendCategory_str(const Value& category, ui::AttributedString& str);
    void appendphrase_str(const Value& phrase, ui::AttributedString& str);
    void appendSense_str(const Value& sense, ui::AttributedString& str);
    void appendExample_str(const Value& example, ui::AttributedString& str);

  protected:
    void setUp() override;

  private:
    // The senses of a category or phrase: one alone, or a list numbered "1  ", "2  " ….
    void appendSenses(const Value& owner, ui::AttributedString& str);
    // The label shows "<typed>\n抱歉，没有相应单词数据".
    void showNoWord(const std::string& typed);

    std::shared_ptr<ui::TextField> textField_;
    std::shared_ptr<ui::Label> wordLabel_;
    std::shared_ptr<ui::ScrollView> scrollView_;
};

}  // namespace parlivo
