/*
 * Keeps a row count and a selected row for each component in two parallel vectors. Both are filled
 * by asking the weakly held data source in reload, which runs when the source is set or a reload
 * is requested; the other methods answer from these cached counts. Selecting in code and picking
 * like a user both write the same selection, but just the pick calls the delegate. Titles and row
 * heights are not cached: they are asked of the delegate on each call.
 */
#include "platform/ui/PickerView.h"

#include <algorithm>

namespace parlivo::ui {

PickerView::PickerView(const Rect& frame) : View({frame.origin, {frame.size.width, kHeight}}) {}

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    reloadAllComponents();
}

void PickerView::setDelegate(std::weak_ptr<PickerViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    setNeedsDisplay();
}

void PickerView::reload(std::optional<int> onlyComponent) {
    // With no live data source the component count becomes 0, which empties both vectors.
    const auto source = dataSource();
    const int components = source ? std::max(source->numberOfComponentsInPickerView(*this), 0) : 0;
    // Resizing comes first so that both vectors have the same length; components that remain keep
    // their old selection, to be clamped below.
    rows_.resize(static_cast<std::size_t>(components), 0);
    selected_.resize(static_cast<std::size_t>(components), 0);
    for (int component = 0; component < components; ++component) {
        if (onlyComponent && *onlyComponent != component) {
            continue;
        }
        const auto index = static_cast<std::size_t>(component);
        rows_[index] = std::max(source->pickerView_numberOfRowsInComponent(*this, component), 0);
        // Zero rows must be handled first, since std::clamp needs its upper bound not below its
        // lower one. A selection of 7 with 5 rows left becomes 4, and -1 becomes 0 once rows
        // appear.
        selected_[index] = rows_[index] == 0 ? -1 : std::clamp(selected_[index], 0, rows_[index] - 1);
    }
    setNeedsDisplay();
}

void PickerView::reloadAllComponents() {
    reload(std::nullopt);
}

void PickerView::reloadComponent(int component) {
    reload(component);
}

int PickerView::numberOfRowsInComponent(int component) const {
    return component >= 0 && component < numberOfComponents() ? rows_[static_cast<std::size_t>(component)]
                                                              : 0;
}

double PickerView::rowHeightForComponent(int component) {
    const auto owner = delegate();
    const double height = owner ? owner->pickerView_rowHeightForComponent(*this, component) : 0;
    return height > 0 ? height : kDefaultRowHeight;
}

std::string PickerView::titleForRow_forComponent(int row, int component) {
    const auto owner = delegate();
    return owner ? owner->pickerView_titleForRow_forComponent(*this, row, component).value_or("")
                 : std::string();
}

void PickerView::selectRow_inComponent_animated(int row, int component, bool animated) {
    (void)animated;
    const int rows = numberOfRowsInComponent(component);
    // Also catches a component out of range, whose row count reads as 0, so the index below is
    // valid.
    if (rows == 0) {
        return;
    }
    selected_[static_cast<std::size_t>(component)] = std::clamp(row, 0, rows - 1);
    setNeedsDisplay();
}

int PickerView::selectedRowInComponent(int component) const {
    return component >= 0 && component < numberOfComponents() ? selected_[static_cast<std::size_t>(component)]
                                                              : -1;
}

bool PickerView::pickRow_inComponent(int row, int component) {
    if (row < 0 || row >= numberOfRowsInComponent(component)) {
        return false;
    }
    // The delegate may drop the last outside reference to this picker during the callback; this
    // one holds it until the return.
    const auto keepAlive = sharedAs<PickerView>();
    // Stored before the delegate is told, so a delegate that reads the selection back gets the new
    // row.
    selected_[static_cast<std::size_t>(component)] = row;
    setNeedsDisplay();
    if (const auto owner = delegate()) {
        owner->pickerView_didSelectRow_inComponent(*this, row, component);
    }
    return true;
}

void PickerView::setFrame(const Rect& frame) {
    View::setFrame({frame.origin, {frame.size.width, kHeight}});
}

Size PickerView::sizeThatFits(Size size) const {
    return {size.width, kHeight};
}

// The selected row of each component: "selected=0,3".
void PickerView::describe(ViewDescription& description) const {
    View::describe(description);
    if (selected_.empty()) {
        return;
    }
    std::string rows;
    for (const int row : selected_) {
        rows += (rows.empty() ? "" : ",") + std::to_string(row);
    }
    description.states.push_back("selected=" + rows);
}

}  // namespace parlivo::ui
