/*
 * Shows a list of texts in a ListPopup and hands the tapped row's index to a delegate. Both
 * creators end in the longer one, which stores the inputs and then has buildPopup size and
 * configure the pop-up. From then on the pop-up asks this object, its data source and delegate,
 * for row count, cells and heights. Nothing appears until showPopView.
 */
#include "foundation/popups/PopOfSelectBookDownloadView.h"

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/ui/Screen.h"

namespace parlivo {
namespace {

constexpr int kRowsWithoutScrolling = 6;

// Scales 44 points by the screen height: 44 on a 568-point phone, about 51.7 on a 667-point one.
double rowHeight() {
    return ui::Screen::mainHeight() * 44 / (FormMetrics::isTablet() ? 1024 : 568);
}

// Any value other than 1 and 2 falls back to left, 0 included.
ui::TextAlignment alignmentOf(std::int64_t type) {
    switch (type) {
        case 1:
            return ui::TextAlignment::Center;
        case 2:
            return ui::TextAlignment::Right;
        default:
            return ui::TextAlignment::Left;
    }
}

}  // namespace

std::shared_ptr<PopOfSelectBookDownloadView> PopOfSelectBookDownloadView::create(
    const ui::Rect& frame, const std::string& title, std::shared_ptr<ui::View> view,
    std::weak_ptr<PopViewDelegate> delegate, std::vector<std::string> titles) {
    // No background colour, and alignment 0, which alignmentOf turns into left.
    return create(frame, title, std::move(view), std::move(delegate), std::move(titles), std::nullopt, 0);
}

std::shared_ptr<PopOfSelectBookDownloadView> PopOfSelectBookDownloadView::create(
    const ui::Rect& frame, const std::string& title, std::shared_ptr<ui::View> view,
    std::weak_ptr<PopViewDelegate> delegate, std::vector<std::string> titles,
    std::optional<ui::Color> backgroundColor, std::int64_t textAlignment) {
    auto pop = std::make_shared<PopOfSelectBookDownloadView>();
    pop->superView_ = std::move(view);
    pop->delegate_ = std::move(delegate);
    pop->array_PopMenu_title_ = std::move(titles);
    pop->backColor_ = backgroundColor;
    pop->textAlignmentType_ = textAlignment;
    // Comes last: it reads the stored titles for the height, and it calls shared_from_this, which
    // needs the object to be owned by a shared_ptr already and so cannot run in a constructor.
    pop->buildPopup(frame, title);
    return pop;
}

void PopOfSelectBookDownloadView::buildPopup(const ui::Rect& frame, const std::string& title) {
    const auto n = static_cast<double>(array_PopMenu_title_.size());
    // On a 568-point phone three titles give 132 points plus the title bar, six give 264 plus the
    // title bar, and seven or more a fixed 264.
    double height = n <= kRowsWithoutScrolling
                        ? rowHeight() * n + ListPopup::kTitleHeight
                        : ui::Screen::mainHeight() * 264 / (FormMetrics::isTablet() ? 1024 : 568);
    if (title.empty()) {
        height -= ListPopup::kTitleHeight;
    }
    selectImgPopView_ = ListPopup::create({frame.origin.x, frame.origin.y, frame.size.width, height});
    // Weak references, because this object owns the pop-up and strong ones back would form a
    // cycle.
    selectImgPopView_->setDataSource(std::weak_ptr<ListPopupDataSource>(shared_from_this()));
    selectImgPopView_->setDelegate(std::weak_ptr<ListPopupDelegate>(shared_from_this()));
    const auto& table = selectImgPopView_->tableView();
    const double screenWidth = ui::Screen::mainScreen().bounds().size.width;
    table->setSeparatorInset({0, screenWidth * 8 / (FormMetrics::isTablet() ? 768 : 320), 0, 0});
    // The same limit as for the height: up to six rows fit whole and need no scrolling.
    table->setScrollEnabled(n > kRowsWithoutScrolling);
    table->setSeparatorColor(UIColorHex::colorSeparateLine());
    selectImgPopView_->setTitle(title);
}

void PopOfSelectBookDownloadView::showPopView() {
    selectImgPopView_->show();
}

int PopOfSelectBookDownloadView::listPopup_numberOfRows(ListPopup& popup) {
    (void)popup;
    return static_cast<int>(array_PopMenu_title_.size());
}

std::shared_ptr<ui::TableViewCell> PopOfSelectBookDownloadView::listPopup_cellForRow(ListPopup& popup,
                                                                                     int row) {
    (void)popup;
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "cell");
    cell->setBackgroundColor(ui::Color::whiteColor());
    const auto label = cell->textLabel();
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setTextColor(UIColorHex::colorFontDark());
    // The row must come from the count given above; at() throws std::out_of_range for any other.
    label->setText(array_PopMenu_title_.at(static_cast<std::size_t>(row)));
    label->setTextAlignment(alignmentOf(textAlignmentType_));
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

std::optional<double> PopOfSelectBookDownloadView::listPopup_heightForRow(ListPopup& popup, int row) {
    (void)popup;
    (void)row;
    return rowHeight();
}

void PopOfSelectBookDownloadView::listPopup_didSelectRow(ListPopup& popup, int row) {
    (void)popup;
    // The delegate may be gone by the time of the tap, which then has no effect here.
    if (const auto delegate = delegate_.lock()) {
        delegate->popDidSlected(row);
    }
}

}  // namespace parlivo
