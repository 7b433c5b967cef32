/*
 * Shows the login user's details in a grouped table driven by data instead of row methods.
 * buildData turns the user into sections held in data_, and the ChatKitTable, both delegate and
 * data source, asks for them through a closure. Changed user data therefore appears only after
 * buildData and a reload, which refresh does in that order.
 */
#include "account/screens/APPUserInfoSettingController.h"

#include "account/views/AppUserSettingPortraitCell.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ConfigParamsMean.h"
#include "foundation/ModelUser.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UITableViewCreation.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

namespace parlivo {

void APPUserInfoSettingController::viewDidLoad() {
    ViewController::viewDidLoad();
    navigationItem()->setTitle("个人信息");
    // The portrait row names its cell class by this string, so the class is registered before the
    // table can ask for the row.
    ChatKitTable::registerCellClass("AppUserSettingPortraitCell", [](const std::string& identifier) {
        return ui::make<AppUserSettingPortraitCell>(ui::TableViewCellStyle::Default, identifier);
    });
    buildData();
    std::weak_ptr<APPUserInfoSettingController> weakSelf = sharedAs<APPUserInfoSettingController>();
    // The controller owns delegator_, which holds this closure; a strong reference here would keep
    // both alive for good. Once the controller is gone the table simply sees no sections.
    delegator_ = ChatKitTable::initWithTableData([weakSelf] {
        const auto self = weakSelf.lock();
        return self ? self->data_ : std::vector<ChatKitTableSection>();
    });
    table_userInfo_ = UITableViewCreation::createTableViewWithFrame_style_backgroundColor_delegate_dataSource(
        ui::Screen::mainScreen().bounds(), ui::TableViewStyle::Grouped, UIColorHex::colorMainBg(), delegator_,
        delegator_);
    view()->addSubview(table_userInfo_);
}

void APPUserInfoSettingController::buildData() {
    const auto user = ConfigGlobal::sharedCofigGlobal()->loginUser();
    const Value avatar = user ? user->valueForKey("userAvatar") : Value();
    // A missing user or a property that is not a string gives the empty text, so the row stays
    // with a blank detail.
    const auto text = [&user](const char* property) {
        return user ? user->valueForKey(property).is_string() ? user->valueForKey(property).get<std::string>()
                                                              : ""
                    : std::string();
    };
    const Value sections = Value::array(
        {{{"headerTitle", ""},
          {"row", Value::array({{{"cellClass", "AppUserSettingPortraitCell"},
                                 {"rowHeight", 50},
                                 {"extraInfo", avatar.is_string() ? avatar : Value()}}})},
          {"footerTitle", ""}},
         {{"headerTitle", ""},
          {"row", Value::array({{{"title", "昵称"}, {"detailTitle", text("userNickName")}, {"rowHeight", 50}},
                                {{"title", "性别"},
                                 {"detailTitle", ConfigParamsMean::userGenderMeaning(user ? user->sex() : 0)},
                                 {"rowHeight", 50}},
                                {{"title", "手机"}, {"detailTitle", text("mobilePhone")}, {"rowHeight", 50}},
                                {{"title", "邮箱"}, {"detailTitle", text("email")}, {"rowHeight", 50}}})},
          {"footerTitle", ""}}});
    data_ = ChatKitTableSection::sectionsWithData(sections);
}

// Needs viewDidLoad to have run, since the table is null until then.
void APPUserInfoSettingController::refresh() {
    buildData();
    table_userInfo_->reloadData();
}

void APPUserInfoSettingController::didRotateFromInterfaceOrientation(int) {
    // Only the layout depends on the screen's turn, so the sections are not rebuilt.
    table_userInfo_->reloadData();
}

}  // namespace parlivo
