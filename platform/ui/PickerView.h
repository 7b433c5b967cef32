#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace parlivo::ui {

class PickerView;

// Gives the picker its components and rows. Held weakly.
class PickerViewDataSource {
  public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView& pickerView) = 0;
    virtual int pickerView_numberOfRowsInComponent(PickerView& pickerView, int component) = 0;
};

// The rows' titles (or views) and the selection callback. Held weakly; every method optional.
class PickerViewDelegate {
  public:
    virtual ~PickerViewDelegate() = default;
    virtual std::optional<std::string> pickerView_titleForRow_forComponent(PickerView& pickerView, int row,
                                                                           int component) {
        (void)pickerView;
        (void)row;
        (void)component;
        return std::nullopt;
    }
    // A view for the row instead of a title (the reusing view is never offered here).
    virtual std::shared_ptr<View> pickerView_viewForRow_forComponent(PickerView& pickerView, int row,
                                                                     int component) {
        (void)pickerView;
        (void)row;
        (void)component;
        return nullptr;
    }
    virtual double pickerView_rowHeightForComponent(PickerView& pickerView, int component) {
        (void)pickerView;
        (void)component;
        return 0;
    }
    virtual double pickerView_widthForComponent(PickerView& pickerView, int component) {
        (void)pickerView;
        (void)component;
        return 0;
    }
    // After the user picked a row (never for selectRow_inComponent_animated).
    virtual void pickerView_didSelectRow_inComponent(PickerView& pickerView, int row, int component) {
        (void)pickerView;
        (void)row;
        (void)component;
    }
};

// Spinning wheels of rows, one per component, read from the data source when it is set or
// reloaded. 216 points high whatever frame it is given. Each component has one selected row
// (0 at first, −1 for a component without rows).
class PickerView : public View {
  public:
    static constexpr double kHeight = 216;
    static constexpr double kDefaultRowHeight = 32;

    explicit PickerView(const Rect& frame = {});
    static std::shared_ptr<PickerView> create(const Rect& frame = {}) { return make<PickerView>(frame); }
    std::string kindName() const override { return "PickerView"; }
    void describe(ViewDescription& description) const override;

    std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<PickerViewDataSource> dataSource);
    std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate);
    bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
    void setShowsSelectionIndicator(bool shows) { showsSelectionIndicator_ = shows; }

    // Reads the counts again; selections are kept within the new rows.
    void reloadAllComponents();
    void reloadComponent(int component);

    int numberOfComponents() const { return static_cast<int>(rows_.size()); }
    // 0 for a component out of range.
    int numberOfRowsInComponent(int component) const;
    double rowHeightForComponent(int component);
    // The delegate's title for a row (empty without one).
    std::string titleForRow_forComponent(int row, int component);

    // Selects in code (clamped to the rows; the delegate is not told).
    void selectRow_inComponent_animated(int row, int component, bool animated);
    // −1 for a component out of range or without rows.
    int selectedRowInComponent(int component) const;
    // Spins to the row as a finger would: selects it and tells the delegate. False for a row
    // or component out of range.
    bool pickRow_inComponent(int row, int component);

    void setFrame(const Rect& frame) override;
    Size sizeThatFits(Size size) const override;

  private:
    void reload(std::optional<int> onlyComponent);

    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    bool showsSelectionIndicator_ = false;
    std::vector<int> rows_;
    std::vector<int> selected_;
};

}  // namespace parlivo::ui
