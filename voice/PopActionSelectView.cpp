/*
 * Lays a screen-sized view with a bubble and a short list of action names over another view, and
 * reports either the row picked or a touch beside the list. setUp takes the names from the shared
 * settings, and their number sets the height of both bubble and list. Either outcome runs its
 * callback first and then removes the view through dismss.
 */
#include "voice/PopActionSelectView.h"

#include "foundation/views/UIColorHex.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Touch.h"
#include "voice/VoiceSettings.h"

namespace parlivo {

PopActionSelectView::PopActionSelectView(std::int32_t selectedIndex)
    : ui::View(ui::Screen::mainScreen().bounds()), selectedIndex_(selectedIndex) {}

void PopActionSelectView::setUp() {
    View::setUp();
    actions_ = VoiceSettings::sharedSettings()->actions();
    const double width = bounds().size.width;
    const double listHeight = static_cast<double>(actions_.size()) * kRowHeight;

    // The bubble starts 15 above the list and is 15 taller, so both end at the same height: 58 +
    // 15 = 73, where the list begins.
    bubble_ = ui::ImageView::create({width / 2 - 70, 58, 140, listHeight + 15});
    bubble_->setImage(ui::Image::imageNamed("弹窗")->resizableImageWithCapInsets({10, 0, 10, 0}));
    addSubview(bubble_);

    tableView_ = ui::TableView::create({width / 2 - 70, 73, 140, listHeight}, ui::TableViewStyle::Plain);
    tableView_->layer().setCornerRadius(4);
    // The list is exactly as high as its rows together, so it has nothing to scroll.
    tableView_->setScrollEnabled(false);
    tableView_->setBounces(false);
    tableView_->setTableFooterView(ui::View::create());
    tableView_->setSeparatorColor(UIColorHex::colorWithHexString("e6e6e6"));
    tableView_->setSeparatorInset({});
    tableView_->setBackgroundColor(UIColorHex::colorWithHex_alpha(0xF9F9F9, 1));
    tableView_->registerClass_forCellReuseIdentifier<ui::TableViewCell>("ActionCell");
    // As this needs an owning shared pointer, setUp can run only after construction is complete.
    const auto self = std::static_pointer_cast<PopActionSelectView>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    addSubview(tableView_);

    // An index outside the list, such as -1, leaves no row marked. The selection follows the data
    // source, from which the table learns its rows.
    if (selectedIndex_ >= 0 && static_cast<std::size_t>(selectedIndex_) < actions_.size()) {
        tableView_->selectRowAtIndexPath_animated_scrollPosition(ui::IndexPath{0, selectedIndex_}, false,
                                                                 ui::TableViewScrollPosition::None);
    }
}

void PopActionSelectView::showInView(const std::shared_ptr<ui::View>& view) {
    if (view) {
        view->addSubview(std::static_pointer_cast<ui::View>(shared_from_this()));
    }
}

void PopActionSelectView::dismss() {
    removeFromSuperview();
}

int PopActionSelectView::tableView_numberOfRowsInSection(ui::TableView& tableView, int section) {
    (void)tableView;
    (void)section;
    return static_cast<int>(actions_.size());
}

std::shared_ptr<ui::TableViewCell> PopActionSelectView::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath("ActionCell", indexPath);
    const auto label = cell->textLabel();
    label->setText(actions_.at(static_cast<std::size_t>(indexPath.row)));
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setTextAlignment(ui::TextAlignment::Center);
    auto selected = ui::View::create();
    selected->setBackgroundColor(UIColorHex::colorWithHexString("BAF3FB"));
    cell->setSelectedBackgroundView(selected);
    return cell;
}

std::optional<double> PopActionSelectView::tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                                             const ui::IndexPath& indexPath) {
    (void)tableView;
    (void)indexPath;
    return kRowHeight;
}

void PopActionSelectView::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) {
    (void)tableView;
    // The callback may drop the last outside reference to this view, and without this one dismss
    // could then run on a destroyed object.
    const auto keepAlive = shared_from_this();
    if (selectedActionAtIndex_) {
        selectedActionAtIndex_(indexPath.row);
    }
    dismss();
}

void PopActionSelectView::touchesBegan_withEvent(const ui::Touch& touch) {
    // Touches within the list are left to the table. The test uses the list's frame and not the
    // bubble's, so a touch on the bubble's top strip, between 58 and 73, cancels as well.
    if (tableView_->frame().contains(touch.locationInView(this))) {
        return;
    }
    const auto keepAlive = shared_from_this();
    if (selectCanceled_) {
        selectCanceled_();
    }
    dismss();
}

}  // namespace parlivo
