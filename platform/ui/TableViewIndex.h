#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace parlivo::ui {

class Button;

// The section index at the right edge of a table: one entry per title of the data source,
// top to bottom, each a button a finger (or the driver) presses. The table keeps it over the
// visible rows and hands a pressed entry's position to its data source.
class TableViewIndex : public View {
  public:
    using Pressed = std::function<void(const std::string& title, int index)>;
    static constexpr double kWidth = 15;

    std::string kindName() const override { return "TableViewIndex"; }

    const std::vector<std::string>& titles() const { return titles_; }
    // Rebuilds the entries; they press `pressed`.
    void setTitles(std::vector<std::string> titles, Pressed pressed);
    // The entry's button; null past the end.
    std::shared_ptr<Button> entryAt(int index) const;
    // Lays the entries out from the top of the index's frame.
    void layoutSubviews() override;

  private:
    std::vector<std::string> titles_;
    std::vector<std::shared_ptr<Button>> entries_;
};

}  // namespace parlivo::ui
