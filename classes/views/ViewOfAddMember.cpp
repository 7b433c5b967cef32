/*
 * Lets the user search for school users and pick several of them, with the picks shown as a strip
 * of avatars above the table. The table's selection, `pickedUserIds_` and the strip describe the
 * same picks and must change together: selecting appends one, while deselecting and reloading
 * rebuild the strip from the ids. Searches, refreshes and loading more go to a weakly held
 * delegate, and its results are expected back through reloadUserData. The strip and the table
 * share the space under the search bar, which showStrip divides between them.
 */
#include "classes/views/ViewOfAddMember.h"

#include <algorithm>

#include "classes/views/CellEditOfClassMember.h"
#include "foundation/text/NormalisedText.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Text.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/widgets/RemoteImage.h"
#include "records/ModelClassMember.h"

namespace parlivo {

namespace {

// The row of a school user: a member record of the fields the row shows, with the user's id as
// its second line (users outside the class have no student number). The messaging password is
// not among them.
std::shared_ptr<ModelClassMember> memberRowOf(const ModelMember& user) {
    auto row = std::make_shared<ModelClassMember>();
    row->setUserId(user.userId());
    row->setImId(user.imId());
    row->setHeadUrl(user.headUrl());
    row->setName(user.name());
    row->setLoginName(user.loginName());
    row->setStudentNo(std::to_string(user.userId()));
    return row;
}

std::shared_ptr<ui::ImageView> aspectFitImage(const std::string& name, const ui::Rect& frame) {
    auto image = ui::ImageView::createWithImage(ui::Image::imageNamed(name));
    image->setFrame(frame);
    image->setContentMode(ui::ContentMode::ScaleAspectFit);
    return image;
}

}  // namespace

std::shared_ptr<ViewOfAddMember> ViewOfAddMember::initWithFrame(const ui::Rect& frame) {
    return ui::make<ViewOfAddMember>(frame);
}

// The flag is set so that the first reload can be told from later ones. The content is drawn
// before the empty notice, which therefore lies above the table when it is shown.
void ViewOfAddMember::setUp() {
    BaseView::setUp();
    setBackgroundColor(UIColorHex::colorWithHex_alpha(0xF9F9F9, 1));
    isInit_ = true;
    drawContentView();
    drawBgView();
}

// Creates the field on the first call and returns the same one afterwards, so callers can use it
// without caring whether it has been built. The delegate is this view, so the first call needs the
// view to be owned by a shared pointer already.
const std::shared_ptr<ui::TextField>& ViewOfAddMember::txtF_search() {
    if (txtF_search_) {
        return txtF_search_;
    }
    const FormMetrics metrics;
    const double width = metrics.screenWidth();
    txtF_search_ = ui::make<ui::TextField>(ui::Rect{0, metrics.y(5, 5), width, metrics.y(30, 45)});
    txtF_search_->setBackgroundColor(ui::Color::clearColor());
    txtF_search_->setBorderStyle(ui::TextField::BorderStyle::None);
    txtF_search_->setPlaceholder("根据姓名，学号搜索");
    txtF_search_->setText("");
    txtF_search_->setTextColor(UIColorHex::colorFontDark());
    txtF_search_->setFont(metrics.font(15, 18));
    txtF_search_->setTextAlignment(ui::TextAlignment::Left);
    txtF_search_->setClearButtonMode(ui::TextField::ViewMode::WhileEditing);
    txtF_search_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(sharedAs<ViewOfAddMember>()));

    const double side = metrics.x(30, 45);
    auto left = ui::View::create({0, 0, side, metrics.y(30, 45)});
    // The vertical offsets centre the icon in the field: 5 + 20 + 5 makes 30, and 7.5 + 30 + 7.5
    // makes 45.
    left->addSubview(
        aspectFitImage(ui::bundleImageName("member_search.png"),
                       {metrics.x(5, 22), metrics.y(5, 7.5), metrics.x(20, 20), metrics.y(20, 30)}));
    txtF_search_->setLeftView(left);
    txtF_search_->setLeftViewMode(ui::TextField::ViewMode::Always);

    auto right = ui::View::create({0, 0, side, metrics.y(30, 45)});
    auto go = ui::Button::buttonWithType(ui::Button::Type::Custom);
    go->setFrame({0, 0, metrics.x(20, 45), metrics.y(30, 45)});
    go->setAccessibilityIdentifier("selectmember_go");
    // The view owns the button through the field, so it is passed as a weak target, and the plain
    // `this` in the lambda depends on that target being alive.
    go->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { certailSearchAction(); });
    go->addSubview(aspectFitImage(ui::bundleImageName("selectmember_go_bg.png"),
                                  {0, metrics.y(7, 10), metrics.x(16, 25), metrics.x(16, 25)}));
    right->addSubview(go);
    txtF_search_->setRightView(right);
    txtF_search_->setRightViewMode(ui::TextField::ViewMode::Always);
    return txtF_search_;
}

void ViewOfAddMember::drawContentView() {
    const FormMetrics metrics;
    const double width = metrics.screenWidth();
    // The height of the search bar. drawBgView and showStrip use the same 40 and 50, so change all
    // three together or the parts overlap or leave a gap.
    const double top = metrics.y(40, 50);
    topView_ = ui::View::create({0, 0, width, top});
    topView_->setBackgroundColor(ui::Color::clearColor());
    topView_->addSubview(txtF_search());
    // Lies on the bar's last unit of height: with a height of 40 it covers 39 to 40.
    auto line = ui::View::create({0, top - 1, width, 1});
    line->setBackgroundColor(UIColorHex::colorWithHex_alpha(0xE6E6E6, 1));
    topView_->addSubview(line);
    addSubview(topView_);

    // Starts hidden at the same top as the table, which fills the whole space until showStrip
    // makes room. The height fits an avatar with its offset from addMemberToScoller: 2 + 56 is
    // within 60, and 4 + 72 within 80.
    scorllerview_ = ui::make<ui::ScrollView>(ui::Rect{0, top, width, metrics.y(60, 80)});
    scorllerview_->setBackgroundColor(ui::Color::whiteColor());
    scorllerview_->setShowsHorizontalScrollIndicator(true);
    scorllerview_->setHidden(true);
    addSubview(scorllerview_);

    tableV_User_ = ui::make<ui::TableView>(ui::Rect{0, top, width, frame().size.height - top},
                                           ui::TableViewStyle::Grouped);
    tableV_User_->setBackgroundColor(UIColorHex::colorWithHex_alpha(0xF9F9F9, 1));
    tableV_User_->setSeparatorColor(ui::Color::clearColor());
    // With several rows selectable at once, a tap on a selected row deselects it, which is how a
    // pick is taken back.
    tableV_User_->setAllowsMultipleSelection(true);
    tableV_User_->setLayoutMargins({});
    tableV_User_->registerClass_forCellReuseIdentifier<CellEditOfClassMember>("CellEditOfClassMember");
    tableV_User_->setDataSource(sharedAs<ViewOfAddMember>());
    tableV_User_->setDelegate(sharedAs<ViewOfAddMember>());
    // Both callbacks hold the view weakly, since the view itself owns the controls that run them.
    refreshControl_ = PullDownRefresh::attachTo(
        tableV_User_, weakCallback(weak_from_this(), [this] { pullRefreshData(); }));
    loadMoreControl_ = PullUpLoadMore::attachTo(
        tableV_User_, weakCallback(weak_from_this(), [this] { loadMoreClassData(); }));
    addSubview(tableV_User_);
}

// Builds the notice for a search that found nobody. It covers the area the table has without a
// strip, and stays hidden until a reload other than the first brings an empty list.
void ViewOfAddMember::drawBgView() {
    const FormMetrics metrics;
    const double width = metrics.screenWidth();
    const double top = metrics.y(40, 50);
    const double height = frame().size.height;
    searchBgView_ = ui::View::create({0, top, width, height - top});
    searchBgView_->setBackgroundColor(ui::Color::clearColor());
    searchBgView_->setHidden(true);
    auto image = aspectFitImage(ui::bundleImageName("no_member.png"),
                                {width / 2 - metrics.x(57, 57), height / 2 - metrics.x(90, 90),
                                 metrics.x(114, 114), metrics.x(96, 95)});
    searchBgView_->addSubview(image);
    auto label = ui::Label::create(
        {metrics.x(20, 16), image->frame().maxY(), width - metrics.x(40, 32), metrics.y(38, 50)});
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextColor(UIColorHex::colorFontMiddle());
    label->setFont(metrics.font(15, 18));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText("未搜索到成员");
    searchBgView_->addSubview(label);
    addSubview(searchBgView_);
}

// Replaces the users and carries over the picks that are still listed, in the order they were
// made. With picks 7 and 9 and a new list of 9 and 12, user 7 is dropped, row 0 is selected again
// and the strip shows only user 9.
void ViewOfAddMember::reloadUserData(const std::vector<std::shared_ptr<ModelMember>>& users) {
    dataSources_ = users;
    // The first reload leaves both visibilities alone, so an initially empty list does not claim
    // that a search found nothing.
    if (isInit_) {
        isInit_ = false;
    } else {
        tableV_User_->setHidden(dataSources_.empty());
        searchBgView_->setHidden(!dataSources_.empty());
    }
    tableV_User_->reloadData();
    // The reload cleared the selection: tick again the picked users still listed.
    std::vector<std::int32_t> stillListed;
    for (const auto userId : pickedUserIds_) {
        const auto found = std::find_if(dataSources_.begin(), dataSources_.end(),
                                        [userId](const auto& user) { return user->userId() == userId; });
        if (found != dataSources_.end()) {
            stillListed.push_back(userId);
            // This relies on selection from code not calling the didSelect method, as in UIKit.
            // That method would append to `pickedUserIds_` while the loop is walking it.
            tableV_User_->selectRowAtIndexPath_animated_scrollPosition(
                ui::IndexPath{0, static_cast<int>(found - dataSources_.begin())}, false,
                ui::TableViewScrollPosition::None);
        }
    }
    // The ids must be replaced before the strip is rebuilt, because rebuildStrip expects to find
    // every picked id in the current list.
    pickedUserIds_ = std::move(stillListed);
    rebuildStrip();
}

// Hides the keyboard first, so it goes away even when the search is refused. Blank input ends with
// a tip and never reaches the delegate; other input is passed on in its normalised form. If the
// delegate no longer exists, nothing happens.
void ViewOfAddMember::certailSearchAction() {
    endEditing(true);
    const std::string typed = txtF_search()->text();
    if (text::isBlank(typed)) {
        showFailedTips("搜索条件不能为空");
        return;
    }
    if (const auto delegate = delegate_.lock()) {
        delegate->searchUserData(NormalisedText::normalised(typed));
    }
}

void ViewOfAddMember::pullRefreshData() {
    if (const auto delegate = delegate_.lock()) {
        delegate->pullRefreshData();
    }
}

void ViewOfAddMember::loadMoreClassData() {
    if (const auto delegate = delegate_.lock()) {
        delegate->loadMoreData();
    }
}

// The side of an avatar in the strip, and also the unit from which its spacing is derived.
double ViewOfAddMember::slot() const {
    return FormMetrics().y(56, 72);
}

void ViewOfAddMember::addMemberToScoller(int row) {
    const auto& user = dataSources_.at(static_cast<std::size_t>(row));
    const double size = slot();
    // The position is counted from the avatars already in the strip, so the scroll view must hold
    // nothing else. Avatars start half a slot in, with half a slot between them: at a size of 56
    // the first starts at 28 and ends at 84, and the second starts at 112.
    const double k = static_cast<double>(scorllerview_->subviews().size() + 1);
    auto avatar = ui::ImageView::create({(1.5 * k - 1) * size, FormMetrics().y(2, 4), size, size});
    avatar->layer().setCornerRadius(size / 2);
    avatar->layer().setBorderWidth(3);
    avatar->layer().setBorderColor(UIColorHex::colorSeparateLine2());
    avatar->setBackgroundColor(ui::Color::clearColor());
    avatar->setContentMode(ui::ContentMode::ScaleAspectFit);
    RemoteImage::setImage(avatar, user->headUrl(), ui::bundleImageName("default_user_img.png"));
    scorllerview_->addSubview(avatar);
    const double width = FormMetrics().screenWidth();
    // Leaves half a slot after the last avatar but never makes the content narrower than the
    // screen. At size 56 on a 320 screen, three avatars need 280 and get 320, while four get 364
    // and can be scrolled.
    scorllerview_->setContentSize(
        {std::max(avatar->frame().maxX() + size / 2, width), scorllerview_->frame().size.height});
}

// Moves the table's top and changes its height by the same amount, so its bottom stays at the
// view's bottom. In a view 500 high with a bar of 40 and a strip of 60, the table goes from 40
// with height 460 to 100 with height 400.
void ViewOfAddMember::showStrip(bool shown) {
    const double top = FormMetrics().y(40, 50);
    const double strip = shown ? scorllerview_->frame().size.height : 0;
    scorllerview_->setHidden(!shown);
    auto frame = tableV_User_->frame();
    frame.origin.y = top + strip;
    frame.size.height = this->frame().size.height - top - strip;
    tableV_User_->setFrame(frame);
}

// The avatars carry no user id, so a single one cannot be looked up and removed. All are cleared
// and drawn again from the picks, which also closes the gap a removed one leaves.
void ViewOfAddMember::rebuildStrip() {
    const auto avatars = scorllerview_->subviews();  // a copy: removing changes the list
    for (const auto& avatar : avatars) {
        avatar->removeFromSuperview();
    }
    // Resets the width, because with no picks left addMemberToScoller is not called to set it.
    scorllerview_->setContentSize({FormMetrics().screenWidth(), scorllerview_->frame().size.height});
    for (const auto userId : pickedUserIds_) {
        const auto found = std::find_if(dataSources_.begin(), dataSources_.end(),
                                        [userId](const auto& user) { return user->userId() == userId; });
        // Every picked id must be in the list here. For a missing one the index would equal the
        // list's size, and at() in addMemberToScoller would throw.
        addMemberToScoller(static_cast<int>(found - dataSources_.begin()));
    }
    showStrip(!pickedUserIds_.empty());
}

int ViewOfAddMember::numberOfSectionsInTableView(ui::TableView&) {
    // The reselection in reloadUserData uses section 0 and depends on there being just this one.
    return 1;
}

int ViewOfAddMember::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(dataSources_.size());
}

std::shared_ptr<ui::TableViewCell> ViewOfAddMember::tableView_cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    // Builds a new cell for each request, around a fresh member record copied from the user, so
    // the cell never holds the listed user itself.
    auto cell = CellEditOfClassMember::initWithStyle_reuseIdentifier_classMember(
        ui::TableViewCellStyle::Default, "CellEditOfClassMember",
        memberRowOf(*dataSources_.at(static_cast<std::size_t>(indexPath.row))));
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

void ViewOfAddMember::tableView_willDisplayCell_forRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                                  const ui::IndexPath&) {
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

std::optional<double> ViewOfAddMember::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                         const ui::IndexPath&) {
    return FormMetrics().y(80, 160);
}

std::optional<double> ViewOfAddMember::tableView_heightForHeaderInSection(ui::TableView&, int) {
    return FormMetrics().y(10, 20);
}

std::optional<double> ViewOfAddMember::tableView_heightForFooterInSection(ui::TableView&, int) {
    return FormMetrics().y(20, 40);
}

// Adds only the new avatar at the end, since the earlier ones keep their places. The strip is
// opened just for the first pick; for later ones it is already showing.
void ViewOfAddMember::tableView_didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    pickedUserIds_.push_back(dataSources_.at(static_cast<std::size_t>(indexPath.row))->userId());
    if (pickedUserIds_.size() == 1) {
        showStrip(true);
    }
    addMemberToScoller(indexPath.row);
}

void ViewOfAddMember::tableView_didDeselectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto userId = dataSources_.at(static_cast<std::size_t>(indexPath.row))->userId();
    // Drops the user's id and keeps the other picks in order. The rebuild then hides the strip if
    // this was the last one.
    pickedUserIds_.erase(std::remove(pickedUserIds_.begin(), pickedUserIds_.end(), userId),
                         pickedUserIds_.end());
    rebuildStrip();
}

// The return key only hides the keyboard. A search starts from the button at the field's right.
bool ViewOfAddMember::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

// Accepts every edit, as the text is checked only when a search starts.
bool ViewOfAddMember::textField_shouldChangeCharactersInRange_replacementString(ui::TextField&, ui::Range,
                                                                                const std::string&) {
    return true;
}

// A touch on the view itself closes the keyboard, after the base class has handled the touch.
void ViewOfAddMember::touchesBegan_withEvent(const ui::Touch& touch) {
    BaseView::touchesBegan_withEvent(touch);
    endEditing(true);
}

}  // namespace parlivo
