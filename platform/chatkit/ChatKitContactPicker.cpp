/*
 * Shows a config's ids as a table and reports which were chosen. viewDidLoad builds the table and
 * asks the config for ids; the answer fills `ids_`, and taps then change `selectedIds_`, from
 * which the tick marks are drawn. finish and cancel both dismiss the screen first and report
 * afterwards.
 */
#include "platform/chatkit/ChatKitContactPicker.h"

#include <algorithm>

#include "platform/core/WeakCallback.h"
#include "platform/im/ImClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

namespace parlivo {

namespace {

constexpr const char* kContactPickerCellIdentifier = "ChatKitContactPickerCell";

}  // namespace

std::shared_ptr<ChatKitContactPicker> ChatKitContactPicker::make(
    std::shared_ptr<ChatKitContactPickConfig> config, std::shared_ptr<ImClient> client) {
    return std::make_shared<ChatKitContactPicker>(std::move(config), std::move(client));
}

// The config must not be null, as its ticks are copied here; a null client means the shared
// ImClient instance.
ChatKitContactPicker::ChatKitContactPicker(std::shared_ptr<ChatKitContactPickConfig> config,
                                           std::shared_ptr<ImClient> client)
    : config_(std::move(config)), client_(client ? std::move(client) : ImClient::instance()) {
    selectedIds_ = config_->alreadySelectedMemberId;
}

// Does nothing without a key window that has a root controller. The picker must be owned by a
// shared_ptr, as make() arranges, because it hands out shared pointers to itself.
void ChatKitContactPicker::show() {
    const auto window = ui::Application::sharedApplication().keyWindow();
    if (!window || !window->rootViewController()) {
        return;
    }
    auto front = window->rootViewController();
    // Climbs to the last controller presented, so the picker opens above any screen already in
    // front.
    while (const auto presented = front->presentedViewController()) {
        front = presented;
    }
    front->presentViewController_animated_completion(
        ui::NavigationController::withRootViewController(sharedAs<ChatKitContactPicker>()), true);
}

void ChatKitContactPicker::viewDidLoad() {
    ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    setTitle(config_->title());
    navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withTitle_style_target_action(
        "取消", ui::BarButtonItem::Style::Plain, weak_from_this(), [this](ui::BarButtonItem&) { cancel(); }));
    if (config_->multiSelect) {
        navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle_style_target_action(
            "确定", ui::BarButtonItem::Style::Done, weak_from_this(),
            [this](ui::BarButtonItem&) { finish(); }));
    }
    tableView_ = ui::TableView::create(view()->bounds());
    tableView_->registerClass_forCellReuseIdentifier<ui::TableViewCell>(kContactPickerCellIdentifier);
    tableView_->setDataSource(sharedAs<ChatKitContactPicker>());
    tableView_->setDelegate(sharedAs<ChatKitContactPicker>());
    view()->addSubview(tableView_);
    // Comes after the table is set up because friend and team configs answer within this call, and
    // the answer reloads the table. The callback is tied to a weak reference, as a team member
    // fetch may answer after the picker is gone.
    config_->loadIds(*client_, weakCallback(weak_from_this(), [this](const std::vector<std::string>& ids) {
        // Only the rows are filtered: an id ticked beforehand that has no row stays in
        // `selectedIds_` and is still reported by a multiple pick.
        ids_ = config_->shownIds(ids);
        tableView_->reloadData();
    }));
}

int ChatKitContactPicker::tableView_numberOfRowsInSection(ui::TableView& tableView, int section) {
    (void)tableView;
    (void)section;
    return static_cast<int>(ids_.size());
}

std::shared_ptr<ui::TableViewCell> ChatKitContactPicker::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const auto cell =
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(kContactPickerCellIdentifier, indexPath);
    const auto& id = ids_.at(static_cast<std::size_t>(indexPath.row));
    cell->textLabel()->setText(config_->infoOf(id).showName);
    const bool ticked = std::find(selectedIds_.begin(), selectedIds_.end(), id) != selectedIds_.end();
    // Set in both cases, since a reused cell may still carry another row's checkmark.
    cell->setAccessoryType(ticked ? ui::TableViewCellAccessoryType::Checkmark
                                  : ui::TableViewCellAccessoryType::None);
    return cell;
}

void ChatKitContactPicker::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath_animated(indexPath, false);
    const auto& id = ids_.at(static_cast<std::size_t>(indexPath.row));
    if (!config_->multiSelect) {
        // Replaces any earlier ticks, so a single pick reports exactly one id.
        selectedIds_ = {id};
        finish();
        return;
    }
    // A tap toggles the id. New ticks go to the end, so the result is in tick order: ticking A and
    // B, then unticking and reticking A, reports B, A.
    const auto ticked = std::find(selectedIds_.begin(), selectedIds_.end(), id);
    if (ticked == selectedIds_.end()) {
        selectedIds_.push_back(id);
    } else {
        selectedIds_.erase(ticked);
    }
    // Has the table ask for this row again, which redraws its checkmark from `selectedIds_`.
    tableView.reloadRowsAtIndexPaths_withRowAnimation({indexPath}, ui::TableViewRowAnimation::None);
}

void ChatKitContactPicker::finish() {
    // Dismissing may release the last other owner, and the delegate and handler are still read
    // after that.
    const auto keepAlive = sharedAs<ChatKitContactPicker>();
    // Copied so that the delegate and the handler get the same list even if the first of them
    // changes the selection. The list is empty when nothing is ticked.
    const auto ids = selectedIds_;
    dismissViewControllerAnimated_completion(true);
    if (const auto listener = delegate()) {
        listener->didFinishSelect(ids);
    }
    if (finishHandler) {
        finishHandler(ids);
    }
}

// Only the delegate hears of a cancel; `finishHandler` is not called.
void ChatKitContactPicker::cancel() {
    const auto keepAlive = sharedAs<ChatKitContactPicker>();
    dismissViewControllerAnimated_completion(true);
    if (const auto listener = delegate()) {
        listener->didCancelSelect();
    }
}

}  // namespace parlivo
