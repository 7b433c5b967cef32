#pragma once

#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace parlivo::ui {

// The view a table shows for a section title of its header or footer: the title in a label
// that runs 15 points in from either side over the full height. Made with a reuse identifier
// (through the table's registration), it waits for reuse when it leaves the screen.
class TableViewHeaderFooterView : public View {
  public:
    using View::View;
    explicit TableViewHeaderFooterView(std::string reuseIdentifier)
        : reuseIdentifier_(std::move(reuseIdentifier)) {}
    static std::shared_ptr<TableViewHeaderFooterView> create(const Rect& frame = {}) {
        return make<TableViewHeaderFooterView>(frame);
    }
    std::string kindName() const override { return "TableViewHeaderFooterView"; }

    const std::shared_ptr<Label>& textLabel() const { return textLabel_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Called before a waiting view is handed out again; it keeps its subviews and state.
    virtual void prepareForReuse() {}

    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    std::string reuseIdentifier_;
    std::shared_ptr<Label> textLabel_;
};

}  // namespace parlivo::ui
