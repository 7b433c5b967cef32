/*
 * Turns a typed account name into a pushed user card. The form is a table with a single text row:
 * the search button fetches that row's field, the return key hands its field over directly, and
 * both meet in searchText, which tidies the text before addFriend asks the service. The card is
 * pushed only if the lookup returns a user, while an empty answer and an error end in the same
 * alert.
 */
#include "messaging/contacts/friends/KOVAContactAddFriendViewController.h"

#include <utility>

#include "messaging/contacts/card/KOVAPersonalCardViewController.h"
#include "messaging/views/settingcells/EditorTable.h"
#include "messaging/views/settingcells/KOVATextSettingCell.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/core/TextCase.h"
#include "platform/core/Value.h"
#include "platform/core/WeakCallback.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImUserService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace parlivo {

void KOVAContactAddFriendViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(localizedString("添加好友"));
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle_style_target_action(
        localizedString("搜索"), ui::BarButtonItem::Style::Plain, weak_from_this(),
        [this](ui::BarButtonItem&) { searchAction(); }));
    buildData();
    // data_ has to be filled by now, since the table reads its sections through this closure. The
    // closure is tied to the screen weakly, so the table, which the screen owns, does not own the
    // screen in turn.
    auto table = EditorTable::make(*this, weakCallback(weak_from_this(), [this] { return data_; }));
    delegator_ = std::move(table.delegator);
    tableView_ = std::move(table.tableView);
}

void KOVAContactAddFriendViewController::buildData() {
    // One section with one row, 50 high, its cell class given by name. searchAction looks for that
    // class at {0, 0}, so both places must change together.
    const Value sections = Value::array({{{"headerTitle", ""},
                                          {"footerTitle", ""},
                                          {"row", Value::array({{{"title", localizedString("请输入帐号")},
                                                                 {"cellClass", "KOVATextSettingCell"},
                                                                 {"rowHeight", 50}}})}}});
    data_ = ChatKitTableSection::sectionsWithData(sections);
}

void KOVAContactAddFriendViewController::searchAction() {
    view()->endEditing(true);
    const auto cell =
        std::dynamic_pointer_cast<KOVATextSettingCell>(tableView_->cellForRowAtIndexPath({0, 0}));
    // No cell at that position, or one of another class, gives null, and the tap then searches
    // nothing.
    if (cell) {
        searchText(cell->textField()->text());
    }
}

bool KOVAContactAddFriendViewController::textFieldShouldReturn(ui::TextField& textField) {
    searchText(textField.text());
    return true;
}

void KOVAContactAddFriendViewController::searchText(const std::string& typed) {
    // For example, " Anna01 " is looked up as "anna01".
    const std::string account = text::trimmed(text::lowercased(typed));
    if (!account.empty()) {
        addFriend(account);
    }
}

// A failed lookup reads as an account that does not exist.
void KOVAContactAddFriendViewController::addFriend(const std::string& account) {
    // The service takes a list of accounts, so the single one is wrapped in a vector.
    requests().call(&ImUserService::fetchUserInfos, ImClient::instance()->userService(),
                    std::vector<std::string>{account},
                    whenDone([this, account](const std::vector<ImUser>& users) {
                        if (users.empty()) {
                            showUserNotFound();
                            return;
                        }
                        // The card is opened with the account that was asked for; the answer
                        // serves only to show that the user exists.
                        if (const auto navigation = navigationController()) {
                            navigation->pushViewController_animated(
                                KOVAPersonalCardViewController::initWithUserId(account), true);
                        }
                    })
                        .withHud()
                        .onError([this](const ImError&) { showUserNotFound(); }));
}

void KOVAContactAddFriendViewController::showUserNotFound() {
    ui::AlertView::create(localizedString("该用户不存在"), localizedString("请检查你输入的帐号是否正确"), {},
                          localizedString("确定"))
        ->show();
}

}  // namespace parlivo
