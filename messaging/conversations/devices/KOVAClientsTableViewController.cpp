/*
 * Lists the account's other devices in a table and signs one off on request. The rows are drawn
 * from clients_, which is filled on loading and replaced from the login service on a change notice
 * and after a kick. A tap and a swipe both end in kick, and its outcome reloads the list. A change
 * notice that finds no device left pops the screen instead. Observing starts in viewDidLoad and
 * ends in the destructor.
 */
#include "messaging/conversations/devices/KOVAClientsTableViewController.h"

#include "messaging/conversations/devices/KOVAClientsTableHeader.h"
#include "messaging/conversations/devices/KOVAMutiClientsCell.h"
#include "platform/im/ImClient.h"
#include "platform/ui/NavigationController.h"

namespace parlivo {

namespace {

constexpr const char* kCellIdentifier = "client_cell";
constexpr double kClientRowHeight = 60;

std::shared_ptr<ImLoginService> loginService() {
    return ImClient::instance()->loginService();
}

}  // namespace

// The service is held weakly, so one that has already gone is skipped, as is a screen whose view
// never loaded. The plain pointer is needed because shared_from_this cannot be used during
// destruction.
KOVAClientsTableViewController::~KOVAClientsTableViewController() {
    if (const auto service = observed_.lock()) {
        service->removeObserver(this);
    }
}

void KOVAClientsTableViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Observing from the first moment the screen can be reached; it stays an observer while
    // off screen too.
    observed_ = loginService();
    loginService()->addObserver(std::dynamic_pointer_cast<ImLoginObserver>(shared_from_this()));
    setTitle("多端登录管理");

    tableView_ = ui::TableView::create(view()->bounds());
    tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    tableView_->setBackgroundColor(
        ui::Color::colorWithRed_green_blue_alpha(236 / 255.0, 241 / 255.0, 245 / 255.0, 1));
    tableView_->setOpaque(true);
    tableView_->registerClass_forCellReuseIdentifier<KOVAMutiClientsCell>(kCellIdentifier);
    tableView_->setTableFooterView(ui::View::create());
    const auto self = shared_from_this();
    tableView_->setDelegate(std::dynamic_pointer_cast<ui::TableViewDelegate>(self));
    tableView_->setDataSource(std::dynamic_pointer_cast<ui::TableViewDataSource>(self));
    view()->addSubview(tableView_);
    clients_ = loginService()->currentLoginClients();
}

void KOVAClientsTableViewController::viewDidLayoutSubviews() {
    // The header's height follows from the view's bounds, so it is made at layout rather than on
    // loading. It starts with an empty frame because setTableHeader gives it its real one.
    setTableHeader(ui::make<KOVAClientsTableHeader>(ui::Rect{}));
}

void KOVAClientsTableViewController::didRotateFromInterfaceOrientation(int) {
    // The header already in place is measured again; before the first layout there is none and
    // nothing is done.
    if (const auto header = tableView_->tableHeaderView()) {
        setTableHeader(header);
    }
}

void KOVAClientsTableViewController::setTableHeader(const std::shared_ptr<ui::View>& header) {
    const auto size = header->sizeThatFits(view()->bounds().size);
    header->setFrame({0, 0, size.width, size.height});
    tableView_->setTableHeaderView(header);
}

void KOVAClientsTableViewController::reload() {
    clients_ = loginService()->currentLoginClients();
    tableView_->reloadData();
}

void KOVAClientsTableViewController::onMultiLoginClientsChanged() {
    clients_ = loginService()->currentLoginClients();
    // While devices remain, the rows are simply refreshed; the rest of the method handles the last
    // one leaving.
    if (!clients_.empty()) {
        reload();
        return;
    }
    // Without a navigation stack there is nothing to close and no toast is shown. The toast is
    // asked for before the pop, while the screen is still on its stack.
    if (const auto stack = navigationController()) {
        requests().toast("已没有其他设备连接", ToastPlace::CentreOfStack);
        stack->popViewControllerAnimated(true);
    }
}

int KOVAClientsTableViewController::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(clients_.size());
}

std::shared_ptr<ui::TableViewCell> KOVAClientsTableViewController::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // The static cast relies on viewDidLoad having registered KOVAMutiClientsCell under this same
    // identifier; registering another class there would break it.
    auto cell = std::static_pointer_cast<KOVAMutiClientsCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(kCellIdentifier, indexPath));
    cell->refreshWidthCilent(clients_.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

bool KOVAClientsTableViewController::tableView_canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return true;
}

void KOVAClientsTableViewController::tableView_commitEditingStyle_forRowAtIndexPath(
    ui::TableView&, ui::TableViewCellEditingStyle, const ui::IndexPath& indexPath) {
    // The editing style is not looked at, so whatever edit the table commits signs the device off.
    kick(clients_.at(static_cast<std::size_t>(indexPath.row)), false);
}

std::optional<double> KOVAClientsTableViewController::tableView_heightForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath&) {
    return kClientRowHeight;
}

void KOVAClientsTableViewController::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                                       const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath_animated(indexPath, true);
    // The cell accepts touches only over its kick button, so a selection here means that the
    // button was pressed.
    kick(clients_.at(static_cast<std::size_t>(indexPath.row)), true);
}

// A swipe's failure is told by the row coming back, a kick button's by the toast as well.
void KOVAClientsTableViewController::kick(const ImLoginClient& client, bool tellFailure) {
    // Neither outcome edits clients_ directly. Both reload it from the service, so a row goes only
    // when the service no longer lists the device, and a failed swipe gets its row back.
    auto handling = whenDone([this] { reload(); }).withHud().onError([this](const ImError&) { reload(); });
    if (tellFailure) {
        requests().call(&ImLoginService::kickOtherClient, loginService(), client,
                        std::move(handling).toastOnError("踢出失败"));
    } else {
        requests().call(&ImLoginService::kickOtherClient, loginService(), client, std::move(handling));
    }
}

}  // namespace parlivo
