/*
 * Serves a card's table from bodyData_, a list of sections that each hold rows, and offers the
 * prompts and cell pieces its subclasses build on. Every lookup of a row goes through
 * bodyDataAtIndexPath, and a tap ends in runAction with the string the row carries, which the
 * subclass turns into an operation. The view must be loaded before addTableView, and the table
 * must exist before builidCommonCell, which takes its cells from it. addTableView connects no data
 * source or delegate, so the table shows no rows until both are set.
 */
#include "messaging/teams/cards/ZYNTeamCardViewController.h"

#include "messaging/routes/MessagingRoutes.h"
#include "messaging/views/UIAlertViewKOVABlock.h"
#include "platform/core/WeakCallback.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLoginService.h"
#include "platform/im/ImTeamService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace parlivo {

namespace {

constexpr double kTeamCardHeaderHeight = 20;
constexpr double kTeamCardLineInset = 15;
// Marks the line inside a cell so that addBottomLine can find it again when the cell is reused.
constexpr int kTeamCardLineTag = 7301;
// Buttons count from the cancel button at 0, so the one other button, "确认", is 1.
constexpr int kTeamCardConfirmIndex = 1;
constexpr const char* kTeamCardCommonCell = "ZYNTeamCardCommonCell";

ui::Color teamCardBackground() {
    // The divisor is a double on purpose: 236 / 255 in integers would give 0, not about 0.93.
    return ui::Color::colorWithRed_green_blue_alpha(236 / 255.0, 241 / 255.0, 245 / 255.0, 1);
}

}  // namespace

// Returns a copy of the row, so the caller can go on using it after bodyData_ has been rebuilt.
std::optional<ChatKitTeamCardRow> ZYNTeamCardViewController::bodyDataAtIndexPath(
    const ui::IndexPath& indexPath) const {
    const auto section = static_cast<std::size_t>(indexPath.section);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The section must be checked before bodyData_ is indexed with it. With sections of 2 and 3
    // rows, (1, 2) finds a row, while (1, 3) and (2, 0) find none.
    if (indexPath.section < 0 || indexPath.row < 0 || section >= bodyData_.size() ||
        row >= bodyData_[section].size()) {
        return std::nullopt;
    }
    return bodyData_[section][row];
}

int ZYNTeamCardViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<int>(bodyData_.size());
}

int ZYNTeamCardViewController::tableView_numberOfRowsInSection(ui::TableView&, int section) {
    return section >= 0 && static_cast<std::size_t>(section) < bodyData_.size()
               ? static_cast<int>(bodyData_[static_cast<std::size_t>(section)].size())
               : 0;
}

std::optional<double> ZYNTeamCardViewController::tableView_heightForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    const auto row = bodyDataAtIndexPath(indexPath);
    // An unknown row gets a height of 0, not an empty optional.
    return row ? row->rowHeight : 0;
}

std::optional<double> ZYNTeamCardViewController::tableView_heightForHeaderInSection(ui::TableView&,
                                                                                    int section) {
    return section == 0 ? 0 : kTeamCardHeaderHeight;
}

std::shared_ptr<ui::View> ZYNTeamCardViewController::tableView_viewForHeaderInSection(
    ui::TableView& tableView, int) {
    auto header = ui::View::create({});
    // With the table's own colour the header shows as a plain gap between sections.
    header->setBackgroundColor(tableView.backgroundColor());
    return header;
}

void ZYNTeamCardViewController::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                                  const ui::IndexPath& indexPath) {
    // Deselecting comes before the checks, so a disabled row does not stay highlighted either.
    tableView.deselectRowAtIndexPath_animated(indexPath, false);
    const auto row = bodyDataAtIndexPath(indexPath);
    if (row && !row->actionDisabled && !row->action.empty()) {
        runAction(row->action);
    }
}

void ZYNTeamCardViewController::addTableView() {
    // The bounds are those of this moment; the resizing mask makes the table follow later changes
    // of the view's size.
    tableView_ = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(teamCardBackground());
    view()->addSubview(tableView_);
}

std::shared_ptr<ui::TableViewCell> ZYNTeamCardViewController::builidCommonCell(const ChatKitTeamCardRow& row,
                                                                               bool lineHidden) {
    // A spare cell may still show another row's content, so the texts, the accessory and the line
    // are all set again below, whether the cell is new or reused.
    auto cell = tableView_->dequeueReusableCellWithIdentifier(kTeamCardCommonCell);
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Value1, kTeamCardCommonCell);
    }
    cell->textLabel()->setText(row.title);
    cell->detailTextLabel()->setText(row.subTitle);
    cell->setAccessoryType(row.actionDisabled ? ui::TableViewCellAccessoryType::None
                                              : ui::TableViewCellAccessoryType::DisclosureIndicator);
    addBottomLine(*cell, lineHidden);
    return cell;
}

void ZYNTeamCardViewController::addBottomLine(ui::TableViewCell& cell, bool hidden) {
    // Looking the line up first keeps a reused cell from collecting a second one.
    auto line = cell.viewWithTag(kTeamCardLineTag);
    if (!line) {
        const auto bounds = cell.bounds();
        // In a cell of 320 by 44 the line starts at x 15 and y 43 and is 305 wide. The mask below
        // keeps it on the bottom edge when the cell takes its final size.
        line = ui::View::create(
            {kTeamCardLineInset, bounds.height() - 1, bounds.width() - kTeamCardLineInset, 1});
        line->setTag(kTeamCardLineTag);
        line->setBackgroundColor(
            ui::Color::colorWithRed_green_blue_alpha(235 / 255.0, 235 / 255.0, 235 / 255.0, 1));
        line->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin);
        cell.addSubview(line);
    }
    // Set for a found line too, since a reused cell may come from a row with the other setting.
    line->setHidden(hidden);
}

void ZYNTeamCardViewController::askText(const std::string& prompt,
                                        std::function<void(const std::string& text)> confirmed) {
    const auto alert = ui::AlertView::create("", prompt, {}, "取消", {"确认"});
    // The style gives the alert its text field, so it must be set before textFieldAtIndex(0) is
    // asked for below.
    alert->setAlertViewStyle(ui::AlertView::Style::PlainTextInput);
    UIAlertViewKOVABlock::showAlertWithCompletionHandler(
        alert, weakCallback(weak_from_this(), [field = alert->textFieldAtIndex(0),
                                               confirmed = std::move(confirmed)](int index) {
            const auto text = field->text();
            // Confirming an empty field ends the prompt just as cancelling does. The text is not
            // trimmed, so a single space counts as an answer.
            if (index == kTeamCardConfirmIndex && !text.empty()) {
                confirmed(text);
            }
        }));
}

void ZYNTeamCardViewController::askConfirmation(const std::string& prompt, std::function<void()> confirmed) {
    const auto alert = ui::AlertView::create("", prompt, {}, "取消", {"确认"});
    // The handler is tied to a weak reference, so an open alert does not keep the card alive.
    UIAlertViewKOVABlock::showAlertWithCompletionHandler(
        alert, weakCallback(weak_from_this(), [confirmed = std::move(confirmed)](int index) {
            if (index == kTeamCardConfirmIndex) {
                confirmed();
            }
        }));
}

void ZYNTeamCardViewController::popToMessageHome() {
    messagingRoutes().backToMessagingHome(*this);
}

ImTeamService& ZYNTeamCardViewController::teamService() {
    // The reference carries no ownership; use it at once and do not store it.
    return *ImClient::instance()->teamService();
}

std::string ZYNTeamCardViewController::currentAccount() {
    return ImClient::instance()->loginService()->currentAccount();
}

}  // namespace parlivo
