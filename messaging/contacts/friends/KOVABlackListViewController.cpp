/*
 * Keeps a table of blocked users in step with the user service. The rows are built from the
 * service's black list when the view loads and again after a successful block, while a successful
 * release removes just its one row. Both changes go to the service first and touch data_ only in
 * the completion, so a failed request leaves the rows as they were. The table and its header are
 * created in viewDidLoad and get their final frames in the layout pass.
 */
#include "messaging/contacts/friends/KOVABlackListViewController.h"

#include <algorithm>

#include "messaging/contacts/card/KOVAPersonalCardViewController.h"
#include "messaging/contacts/list/KOVAContactDataMember.h"
#include "messaging/conversations/KOVAListHeader.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/chatkit/ChatKitContactPickConfig.h"
#include "platform/core/Localization.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImUserService.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace parlivo {

namespace {

constexpr const char* kBlackListCellId = "cell";
constexpr double kBlackListRowHeight = 60;
// The add button's icon is this square.
constexpr double kBlackListAddSide = 44;

std::shared_ptr<ImUserService> blackListUserService() {
    return ImClient::instance()->userService();
}

}  // namespace

void KOVABlackListViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setUpNavItem();
    // The rows are read before the table gets its data source, so the first question about row
    // counts finds them in place.
    data_ = myBlackListUser();
    tableView_ = ui::TableView::create(view()->bounds());
    tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDelegate(sharedAs<KOVABlackListViewController>());
    tableView_->setDataSource(sharedAs<KOVABlackListViewController>());
    view()->addSubview(tableView_);
    // The header starts with height 0; refreshSubviews works with whatever height it has by the
    // time of layout.
    header_ = ui::make<KOVAListHeader>(ui::Rect{0, 0, view()->bounds().width(), 0});
    header_->setAutoresizingMask(ui::FlexibleWidth);
    header_->setDelegate(sharedAs<KOVABlackListViewController>());
    header_->refreshWithType_value(KOVAListHeader::kTextRow,
                                   localizedString("你不会接收到列表中联系人的任何消息"));
    // Added to the view beside the table, and after it, so the header lies on top and does not
    // scroll away with the rows.
    view()->addSubview(header_);
}

void KOVABlackListViewController::setUpNavItem() {
    setTitle(localizedString("黑名单"));
    auto button = ui::Button::create({0, 0, kBlackListAddSide, kBlackListAddSide});
    button->setImage_forState(ui::Image::imageNamed("icon_tinfo_normal"), ui::ControlStateNormal);
    button->setImage_forState(ui::Image::imageNamed("icon_tinfo_pressed"), ui::ControlStateHighlighted);
    button->setAccessibilityIdentifier("onOpera:");
    // The handler holds no strong reference to the screen: the button hangs from the screen's own
    // navigation item, so a strong one would keep both alive in a circle.
    button->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { onOpera(); });
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(button));
}

std::vector<std::shared_ptr<KOVAContactDataMember>> KOVABlackListViewController::myBlackListUser() {
    std::vector<std::shared_ptr<KOVAContactDataMember>> members;
    for (const auto& user : blackListUserService()->myBlackList()) {
        auto info = ChatKit::shared().infoByUser(user.userId, std::nullopt);
        // A blocked user the kit has no info for still gets a row. Only the id is filled in, which
        // is all that releasing the user and filtering the picker need.
        if (!info) {
            info.emplace();
            info->infoId = user.userId;
        }
        members.push_back(std::make_shared<KOVAContactDataMember>(*info));
    }
    return members;
}

void KOVABlackListViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    refreshSubviews();
}

// The table starts under the header, which sits on the table's top inset.
void KOVABlackListViewController::refreshSubviews() {
    // Both views exist only once viewDidLoad has made them; before that there is nothing to place.
    if (!tableView_ || !header_) {
        return;
    }
    // With a header 40 high in a view 600 high, the table starts at 40 and is 560 high.
    const double top = header_->frame().size.height;
    tableView_->setFrame({0, top, view()->bounds().width(), view()->bounds().height() - top});
    const ui::Rect headerFrame = header_->frame();
    // As top is the header's own height, the sum comes down to the table's top inset: 40 + 0 - 40
    // puts the header at 0, and an inset of 20 puts it at 20.
    header_->setFrame({headerFrame.origin.x, top + tableView_->contentInset().top - headerFrame.size.height,
                       headerFrame.size.width, headerFrame.size.height});
}

int KOVABlackListViewController::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(data_.size());
}

std::shared_ptr<ui::TableViewCell> KOVABlackListViewController::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<KOVAUserListCell>(
        tableView.dequeueReusableCellWithIdentifier(kBlackListCellId));
    // The cast gives null both when no cell is waiting for reuse and when the waiting one has
    // another type. The delegate is set just here because a reused cell was given it when it was
    // made.
    if (!cell) {
        cell = ui::make<KOVAUserListCell>(ui::TableViewCellStyle::Default, kBlackListCellId);
        cell->setDelegate(sharedAs<KOVABlackListViewController>());
    }
    // A row outside data_ reads nothing from it, yet a cell is still returned, since the table
    // needs one.
    if (indexPath.row >= 0 && indexPath.row < static_cast<int>(data_.size())) {
        cell->refreshWithMember(data_[indexPath.row]);
    }
    return cell;
}

std::optional<double> KOVABlackListViewController::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                                     const ui::IndexPath&) {
    return kBlackListRowHeight;
}

void KOVABlackListViewController::tableView_commitEditingStyle_forRowAtIndexPath(
    ui::TableView&, ui::TableViewCellEditingStyle editingStyle, const ui::IndexPath& indexPath) {
    if (editingStyle != ui::TableViewCellEditingStyle::Delete || indexPath.row < 0 ||
        indexPath.row >= static_cast<int>(data_.size())) {
        return;
    }
    // A copy, not a reference: a block that completes before this request does replaces data_, and
    // a reference into the old member would then dangle.
    const std::string userId = data_[indexPath.row]->info.infoId;
    requests().call(&ImUserService::removeFromBlackList, blackListUserService(), userId,
                    whenDone([this, userId] { released(userId); }).toastOnError(localizedString("删除失败")));
}

// The row is found again by its user: another release may have moved it meanwhile.
void KOVABlackListViewController::released(const std::string& userId) {
    const auto found = std::find_if(data_.begin(), data_.end(),
                                    [&](const auto& each) { return each->info.infoId == userId; });
    // A block completed meanwhile may have reread the list without this user, so there may be no
    // row left to delete.
    if (found == data_.end()) {
        return;
    }
    // The index is worked out before the erase, which invalidates the iterator.
    const int row = static_cast<int>(found - data_.begin());
    // data_ shrinks before the table hears of the deletion, so a count asked for during the update
    // is already the new one: 5 rows without row 2 give 4.
    data_.erase(found);
    tableView_->deleteRowsAtIndexPaths_withRowAnimation({{0, row}}, ui::TableViewRowAnimation::Automatic);
}

void KOVABlackListViewController::onOpera() {
    auto config = std::make_shared<ChatKitFriendPickConfig>();
    // The filter is filled from the rows on screen, not from a fresh read of the service.
    for (const auto& member : data_) {
        config->filterIds.push_back(member->info.infoId);
    }
    auto picker = ChatKitContactPicker::make(std::move(config));
    // The choice comes back through didFinishSelect, which sends the block request.
    picker->setDelegate(sharedAs<KOVABlackListViewController>());
    picker->show();
}

// Only the first pick is blocked: the picker offers one.
void KOVABlackListViewController::didFinishSelect(const std::vector<std::string>& ids) {
    // An empty choice sends no request and shows no toast; front() below needs at least one id.
    if (ids.empty()) {
        return;
    }
    requests().call(&ImUserService::addToBlackList, blackListUserService(), ids.front(),
                    whenDone([this] {
                        // The list is read again as a whole because the service decides where the
                        // new user stands in it.
                        data_ = myBlackListUser();
                        tableView_->reloadData();
                    })
                        .toastOnSuccess(localizedString("操作成功！"))
                        .toastOnError(localizedString("操作失败！")));
}

void KOVABlackListViewController::didTouchUserListAvatar(const std::string& userId) {
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(KOVAPersonalCardViewController::initWithUserId(userId), true);
    }
}

}  // namespace parlivo
