/*
 * Shows the members of a class in a table, or a picture with a line of text while there are none.
 * drawContentView stacks the picture, the hidden table and the table's header; after that the
 * owner pushes state in through reloadMemberData, setDataTotal and setOrderBy. Pulls, taps on the
 * order switch and the buttons of a cell go out to the weakly held delegate, and the view changes
 * nothing itself until the owner calls back with new data.
 */
#include "classes/views/ViewOfClassMember.h"

#include "classes/views/CellOfClassMember.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Text.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace parlivo {

std::shared_ptr<ViewOfClassMember> ViewOfClassMember::initWithFrame(const ui::Rect& frame) {
    return ui::make<ViewOfClassMember>(frame);
}

void ViewOfClassMember::setUp() {
    View::setUp();
    setBackgroundColor(ui::Color::clearColor());
    drawContentView();
}

// The order matters: setIsHasChooseOrder puts the header on tableV_Member_ without a null check,
// so drawMemberView has to run first.
void ViewOfClassMember::drawContentView() {
    drawBgOfMemberView();
    drawMemberView();
    setIsHasChooseOrder(true);
}

void ViewOfClassMember::drawBgOfMemberView() {
    const FormMetrics metrics;
    const double width = metrics.screenWidth();
    const double height = frame().size.height;
    bgView_ = ui::View::create(bounds());
    bgView_->setBackgroundColor(ui::Color::clearColor());
    auto image = ui::ImageView::createWithImage(ui::Image::imageNamed("no_member.png"));
    image->setContentMode(ui::ContentMode::ScaleAspectFit);
    // 57 is half of 114, which centres the picture across the screen. The top lies 90 above the
    // middle and the picture is about 96 high, so most of it sits in the upper half. The vertical
    // figures also go through metrics.x, like the width.
    image->setFrame({width / 2 - metrics.x(57, 57), height / 2 - metrics.x(90, 90), metrics.x(114, 114),
                     metrics.x(96, 95)});
    bgView_->addSubview(image);
    // Starts where the picture ends. The width loses twice the left inset, 40 for 20 or 32 for 16,
    // so the text is centred on the screen.
    auto label = ui::Label::create(
        {metrics.x(20, 16), image->frame().maxY(), width - metrics.x(40, 32), metrics.y(38, 50)});
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(UIColorHex::colorFontMiddle());
    label->setFont(metrics.font(15, 18));
    label->setText("你还未添加成员");
    bgView_->addSubview(label);
    addSubview(bgView_);
}

void ViewOfClassMember::drawMemberView() {
    tableV_Member_ = ui::make<ui::TableView>(bounds(), ui::TableViewStyle::Grouped);
    tableV_Member_->setBackgroundColor(ui::Color::whiteColor());
    tableV_Member_->setSeparatorColor(ui::Color::clearColor());
    tableV_Member_->setLayoutMargins({});
    tableV_Member_->registerClass_forCellReuseIdentifier<CellOfClassMember>("CellOfClassMember");
    tableV_Member_->setDataSource(sharedAs<ViewOfClassMember>());
    tableV_Member_->setDelegate(sharedAs<ViewOfClassMember>());
    // The lambdas hold a bare this, which does not keep the view alive, so a weak pointer is
    // passed with them. weak_from_this needs a shared_ptr to own the view already, which rules out
    // calling this from a constructor.
    refreshControl_ = PullDownRefresh::attachTo(
        tableV_Member_, weakCallback(weak_from_this(), [this] { pullRefreshData(); }));
    loadMoreControl_ = PullUpLoadMore::attachTo(
        tableV_Member_, weakCallback(weak_from_this(), [this] { loadMoreClassData(); }));
    // Until the first reloadMemberData the picture is what shows, even if members are still being
    // loaded.
    tableV_Member_->setHidden(true);
    addSubview(tableV_Member_);
}

// Makes a new header each time and points lal_memberNum_ and lal_orderType_ at its labels. Both
// start without text, so setDataTotal and setOrderBy belong after the call that rebuilds the
// header.
std::shared_ptr<ui::View> ViewOfClassMember::tableHeaderView() {
    const FormMetrics metrics;
    const double width = metrics.screenWidth();
    const double height = metrics.y(44, 60);
    const double switchWidth = metrics.x(150, 260);
    auto header = ui::View::create({0, 0, width, height});
    // Dropped first so that, without a switch, setOrderBy finds null and does not write to a label
    // of the previous header.
    lal_orderType_.reset();
    if (isHasChooseOrder_) {
        auto orderSwitch = ui::Button::buttonWithType(ui::Button::Type::Custom);
        orderSwitch->setFrame({width - switchWidth, 0, switchWidth, height});
        orderSwitch->addTarget(weak_from_this(), ui::TouchUpInside,
                               [this](ui::Control&) { changeTheOrderAction(); });
        // Centred in either set of figures: 8 + 28 + 8 makes the height of 44, and 20 + 20 + 20
        // makes 60.
        auto line = ui::View::create({0, metrics.y(8, 20), 1, metrics.y(28, 20)});
        line->setBackgroundColor(UIColorHex::colorSeparateLine());
        orderSwitch->addSubview(line);
        lal_orderType_ = ui::Label::create({0, 0, metrics.x(120, 200), height});
        lal_orderType_->setTextAlignment(ui::TextAlignment::Right);
        lal_orderType_->setTextColor(UIColorHex::colorFontLight());
        lal_orderType_->setFont(metrics.font(15, 18));
        lal_orderType_->setNumberOfLines(1);
        orderSwitch->addSubview(lal_orderType_);
        auto icon = ui::ImageView::createWithImage(ui::Image::imageNamed("change_showtype_icon.png"));
        // Subtracting 3.5, half of the icon's height of 7, centres it vertically. It begins 25 or
        // 40 before the right edge, just past the label: 125 against 120, or 220 against 200.
        icon->setFrame({switchWidth - metrics.x(25, 40), height / 2 - 3.5, 13, 7});
        orderSwitch->addSubview(icon);
        header->addSubview(orderSwitch);
    }
    // The width leaves out the switch and a margin on both sides, twice 10 or twice 20. The
    // switch's space is kept free even when there is none.
    lal_memberNum_ =
        ui::Label::create({metrics.x(10, 20), 0, width - switchWidth - metrics.x(20, 40), height});
    lal_memberNum_->setTextAlignment(ui::TextAlignment::Left);
    lal_memberNum_->setTextColor(UIColorHex::colorFontLight());
    lal_memberNum_->setFont(metrics.font(15, 18));
    lal_memberNum_->setNumberOfLines(1);
    header->addSubview(lal_memberNum_);
    return header;
}

// Rebuilds the whole header, even when the value is unchanged.
void ViewOfClassMember::setIsHasChooseOrder(bool hasChooseOrder) {
    isHasChooseOrder_ = hasChooseOrder;
    tableV_Member_->setTableHeaderView(tableHeaderView());
}

void ViewOfClassMember::setOrderBy(std::uint32_t orderBy) {
    orderBy_ = orderBy;
    if (lal_orderType_) {
        // Any value other than MemberOrderByName is shown as the student number order. This sets
        // the caption only; the rows keep the order in which the owner supplied them.
        lal_orderType_->setText(orderBy == MemberOrderByName ? "按姓名顺序显示" : "按学号顺序显示");
    }
}

// The total comes from the owner and is not counted from the rows, so it may exceed the number of
// members loaded so far.
void ViewOfClassMember::setDataTotal(int total) {
    dataTotal_ = total;
    if (lal_memberNum_) {
        lal_memberNum_->setText(text::format("成员总数：%d人", total));
    }
}

// Replaces the list and does not append, so after loading another page the owner must pass the
// earlier members too. An empty list hides the table, and with it the header carrying the count
// and the switch.
void ViewOfClassMember::reloadMemberData(const std::vector<std::shared_ptr<ModelClassMember>>& members) {
    dataSources_ = members;
    // An overriding drawContentView may leave out the picture, hence the check. The table has no
    // such check and must have been made.
    if (bgView_) {
        bgView_->setHidden(!dataSources_.empty());
    }
    tableV_Member_->setHidden(dataSources_.empty());
    tableV_Member_->reloadData();
}

void ViewOfClassMember::pullRefreshData() {
    if (const auto delegate = delegate_.lock()) {
        delegate->pullRefreshData();
    }
}

void ViewOfClassMember::loadMoreClassData() {
    if (const auto delegate = delegate_.lock()) {
        delegate->loadMoreData();
    }
}

// Leaves the caption and rows as they are; they change when the owner answers with setOrderBy and
// reloadMemberData.
void ViewOfClassMember::changeTheOrderAction() {
    if (const auto delegate = delegate_.lock()) {
        delegate->changeOrderOfShow();
    }
}

// The section is ignored, as the members form one flat list.
int ViewOfClassMember::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(dataSources_.size());
}

std::shared_ptr<ui::TableViewCell> ViewOfClassMember::tableView_cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    auto cell = CellOfClassMember::initWithStyle_reuseIdentifier_classMember(
        ui::TableViewCellStyle::Default, "CellOfClassMember",
        dataSources_.at(static_cast<std::size_t>(indexPath.row)));
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The handlers copy the weak delegate and not this, so a cell keeps neither the view nor the
    // owner alive. A delegate set later reaches only cells built after that.
    cell->setSuccessHandlerOfChat([owner = delegate_](const std::shared_ptr<ModelClassMember>& member) {
        if (const auto delegate = owner.lock()) {
            delegate->chatWithMember(member);
        }
    });
    cell->setSuccessHandlerOfAddFriend([owner = delegate_](const std::shared_ptr<ModelClassMember>& member) {
        if (const auto delegate = owner.lock()) {
            delegate->addFriendOfTheMember(member);
        }
    });
    return cell;
}

void ViewOfClassMember::tableView_willDisplayCell_forRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                                    const ui::IndexPath&) {
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

std::optional<double> ViewOfClassMember::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                           const ui::IndexPath&) {
    return FormMetrics().y(80, 160);
}

std::optional<double> ViewOfClassMember::tableView_heightForHeaderInSection(ui::TableView&, int) {
    // Almost zero, so that no visible gap opens between the table's header view and the first row.
    return 0.00001;
}

std::optional<double> ViewOfClassMember::tableView_heightForFooterInSection(ui::TableView&, int) {
    return FormMetrics().y(20, 40);
}

}  // namespace parlivo
