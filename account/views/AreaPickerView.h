#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/View.h"

namespace parlivo {

// Three linked wheels (province, city, county) over the area file. It covers the whole screen,
// see-through above its panel, and reports once per showing: the county's code and
// "province-city-county" from "确认", "000000" and "" from "不限区域", and two empty texts from a
// touch outside its controls; then it removes itself.
class AreaPickerView : public ui::View, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
  public:
    using PickCompleted = std::function<void(const std::string& code, const std::string& area)>;

    using View::View;
    std::string kindName() const override { return "AreaPickerView"; }

    void setPickCompleted(PickCompleted completed) { pickCompleted_ = std::move(completed); }
    const std::shared_ptr<ui::Button>& limitBtn() const { return limitBtn_; }
    const std::shared_ptr<ui::PickerView>& pickerView() const { return pickerView_; }
    const std::vector<std::string>& provinceKeys() const { return provinceKeys_; }

    void dismissWithCode_area(const std::string& code, const std::string& area);
    void touchesBegan_withEvent(const ui::Touch& touch) override;

    int numberOfComponentsInPickerView(ui::PickerView& pickerView) override;
    int pickerView_numberOfRowsInComponent(ui::PickerView& pickerView, int component) override;
    std::optional<std::string> pickerView_titleForRow_forComponent(ui::PickerView& pickerView, int row,
                                                                   int component) override;
    void pickerView_didSelectRow_inComponent(ui::PickerView& pickerView, int row, int component) override;

  protected:
    void setUp() override;

  private:
    void loadDataFromJson();
    void confirm();
    // The entries of a wheel: provinces as [name, code], cities, counties.
    std::vector<Value> entriesOf(int component) const;
    // The entry at the wheel's selected row, the last one for a row beyond the list; none when
    // the wheel has no entries.
    std::optional<Value> selectedEntry(int component) const;

    PickCompleted pickCompleted_;
    std::shared_ptr<ui::Button> limitBtn_;
    std::shared_ptr<ui::PickerView> pickerView_;
    Value province_ = Value::object();
    Value city_ = Value::object();
    Value country_ = Value::object();
    std::vector<std::string> provinceKeys_;
};

}  // namespace parlivo
