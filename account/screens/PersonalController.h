#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/AccountTable.h"
#include "foundation/BaseViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace parlivo {

class SharePopView;

// The root of the "我的" tab: the signed-in user (avatar, login name, role word) or a sign-in
// prompt, the user-centre entry, downloads, help, about, sharing the application, and a logout
// row while someone is signed in. It follows the login state on every appearance and on
// "userHasLoginOutAction"; "PasswordChanged" brings up the login screen.
class PersonalController : public BaseViewController,
                           public AccountTable::Delegate,
                           public ui::TableViewDataSource {
  public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Button>& avatar() const { return avatar_; }
    const std::shared_ptr<SharePopView>& sharePopView() const { return sharePopView_; }

    void updateViewForLoginStatus();
    void checkIfLoginDo(const std::function<void()>& action);
    void gotoLogin();
    void gotoSettings();
    void topTabTapped(int tag);
    void shareAppAction();
    void exitLoginAction();
    // The teacher audit's status words and its form; nothing in the tab calls them.
    void checkUserAudit();
    void toAuditView();

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> tableView_heightForFooterInSection(ui::TableView& tableView, int section) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  private:
    std::shared_ptr<ui::View> header(double width);
    std::shared_ptr<ui::TableViewCell> entryCell(double width);
    std::shared_ptr<ui::TableViewCell> listCell(int row, double width);
    std::shared_ptr<ui::TableViewCell> logoutCell(double width);
    std::shared_ptr<ui::Label> loginLabel();
    std::shared_ptr<ui::Label> accountLabel();
    std::shared_ptr<ui::Control> accountControl();
    std::shared_ptr<ui::Label> accountTypeLabel();
    void downloadAction();
    void push(std::shared_ptr<ui::ViewController> screen, bool hidesBottomBar);

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Control> header_;
    std::shared_ptr<ui::Button> avatar_;
    std::shared_ptr<ui::Label> accountLabel_;
    std::shared_ptr<ui::Label> accountTypeLabel_;
    std::shared_ptr<ui::Label> loginLabel_;
    std::vector<std::string> sectionArray_;
    std::vector<std::string> sectionImgArray_;
    std::shared_ptr<ui::Control> accountControl_;
    std::shared_ptr<SharePopView> sharePopView_;
};

}  // namespace parlivo
