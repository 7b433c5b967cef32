/*
 * Builds the title label, inner table and dimming control once in setUp; show and dismiss then
 * only add them to the key window and take them off. The popup is its own table's data source and
 * delegate: it answers the table by asking the outside objects, passing itself and the bare row
 * number. Those objects are locked anew for each call, so once one is gone the list is empty, row
 * heights are the default and a tap is not reported. The dimming lies beside the popup in the
 * window, not inside it, so both are removed together.
 */
#include "platform/widgets/ListPopup.h"

#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Window.h"

namespace parlivo {

void ListPopup::setUp() {
    View::setUp();
    setBackgroundColor(ui::Color::whiteColor());
    layer().setCornerRadius(4);
    setClipsToBounds(true);

    titleLabel_ = ui::Label::create();
    titleLabel_->setFont(ui::Font::boldSystemFontOfSize(15));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(titleLabel_);

    tableView_ = ui::TableView::create();
    // shared_from_this needs a shared_ptr that already owns the popup, so setUp must not be called
    // from a constructor.
    const auto self = std::static_pointer_cast<ListPopup>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    addSubview(tableView_);

    dimming_ = ui::Control::create();
    dimming_->setBackgroundColor(ui::Color::colorWithWhite_alpha(0, 0.4));
    dimming_->setAccessibilityIdentifier("listPopupDimming");
    // A strong capture would close a cycle from the popup through dimming_ and its handler back to
    // the popup, and neither would be freed.
    dimming_->addTarget(self, ui::TouchUpInside, [weak = std::weak_ptr(self)](ui::Control&) {
        if (const auto popup = weak.lock()) {
            popup->dismiss();
        }
    });
    setNeedsLayout();
}

void ListPopup::setTitle(std::string title) {
    title_ = std::move(title);
    titleLabel_->setText(title_);
    setNeedsLayout();
    layoutSubviews();
}

void ListPopup::layoutSubviews() {
    const ui::Size own = bounds().size;
    const bool titled = !title_.empty();
    titleLabel_->setHidden(!titled);
    titleLabel_->setFrame({0, 0, own.width, kTitleHeight});
    // A popup 300 points high gives the table 268 points from y = 32 with a title, and all 300
    // from y = 0 without one.
    const double top = titled ? kTitleHeight : 0;
    tableView_->setFrame({0, top, own.width, own.height - top});
}

void ListPopup::show() {
    const auto window = ui::Application::sharedApplication().keyWindow();
    if (!window) {
        return;
    }
    // Calling show while already up starts over, which brings both views to the front again.
    dismiss();
    dimming_->setFrame(window->bounds());
    // The dimming goes in first so that it lies under the popup and gets only the touches outside
    // it.
    window->addSubview(dimming_);
    window->addSubview(std::static_pointer_cast<ui::View>(shared_from_this()));
    tableView_->reloadData();
}

void ListPopup::dismiss() {
    dimming_->removeFromSuperview();
    removeFromSuperview();
}

int ListPopup::tableView_numberOfRowsInSection(ui::TableView& tableView, int section) {
    (void)tableView;
    (void)section;
    const auto dataSource = dataSource_.lock();
    return dataSource ? dataSource->listPopup_numberOfRows(*this) : 0;
}

std::shared_ptr<ui::TableViewCell> ListPopup::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    (void)tableView;
    const auto dataSource = dataSource_.lock();
    auto cell = dataSource ? dataSource->listPopup_cellForRow(*this, indexPath.row) : nullptr;
    // The table gets an empty cell when the data source is gone or returns none.
    return cell ? cell : ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
}

std::optional<double> ListPopup::tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) {
    (void)tableView;
    const auto delegate = delegate_.lock();
    return delegate ? delegate->listPopup_heightForRow(*this, indexPath.row) : std::nullopt;
}

void ListPopup::tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    (void)tableView;
    // Kept alive through the report: a delegate may drop its last reference to the popup.
    const auto keepAlive = shared_from_this();
    if (const auto delegate = delegate_.lock()) {
        delegate->listPopup_didSelectRow(*this, indexPath.row);
    }
    // Runs after the report, so a delegate that calls show on this popup from within it still sees
    // it closed.
    dismiss();
}

}  // namespace parlivo
