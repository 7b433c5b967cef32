#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {

class ListPopup;

// The rows of a list pop-up.
class ListPopupDataSource {
  public:
    virtual ~ListPopupDataSource() = default;
    virtual int listPopup_numberOfRows(ListPopup& popup) = 0;
    virtual std::shared_ptr<ui::TableViewCell> listPopup_cellForRow(ListPopup& popup, int row) = 0;
};

class ListPopupDelegate {
  public:
    virtual ~ListPopupDelegate() = default;
    // None: the inner table's row height.
    virtual std::optional<double> listPopup_heightForRow(ListPopup& popup, int row) {
        (void)popup;
        (void)row;
        return std::nullopt;
    }
    // The popup closes itself once this returns.
    virtual void listPopup_didSelectRow(ListPopup& popup, int row) {
        (void)popup;
        (void)row;
    }
};

// A list over the key window with the rest dimmed: a title row of kTitleHeight points (hidden,
// with the rows taking its place, when the title is empty), then the rows of its data source in
// an inner table. A tapped row goes to the delegate, then the popup closes; a touch outside the
// list closes it without a report. The frame is in the window's coordinates. Data source and
// delegate are held weakly.
class ListPopup : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    static constexpr double kTitleHeight = 32;

    using View::View;
    static std::shared_ptr<ListPopup> create(const ui::Rect& frame) { return ui::make<ListPopup>(frame); }
    std::string kindName() const override { return "ListPopup"; }

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    void setDataSource(std::weak_ptr<ListPopupDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    void setDelegate(std::weak_ptr<ListPopupDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

    // Over the key window, above everything there; nothing without a key window.
    void show();
    void dismiss();
    bool isShowing() const { return superview() != nullptr; }

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  protected:
    void setUp() override;
    void layoutSubviews() override;

  private:
    std::string title_;
    std::weak_ptr<ListPopupDataSource> dataSource_;
    std::weak_ptr<ListPopupDelegate> delegate_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Control> dimming_;
};

}  // namespace parlivo
