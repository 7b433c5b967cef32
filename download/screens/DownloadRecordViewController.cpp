/*
 * Groups the current user's download records by calendar day and shows them as a table with one
 * section per day. Loading the view fills two members: a map from day text to that day's records,
 * and the ordered list of day texts. The table callbacks read only these, turning a section number
 * into a day through the list and then into records through the map. Both must therefore hold the
 * same days, and they are filled before the table is created.
 */
#include "download/screens/DownloadRecordViewController.h"

#include <algorithm>

#include "download/views/DownloadRecordCell.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/text/NSDateFormatterCategory.h"
#include "foundation/views/UIColorHex.h"
#include "platform/ui/Screen.h"

namespace parlivo {
namespace {

constexpr const char* kCellIdentifier = "DownloadRecord";

}  // namespace

void DownloadRecordViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setTitle("下载记录");
    setStanderNavBar();

    // The day text is the grouping key. It has no time of day, so records from 09:00 and 23:00 on
    // one date share a section.
    const auto day = NSDateFormatterCategory::dateFormatterWithFormat("yyyy年MM月dd日");
    for (auto& record :
         ModelBookStoreUnitDownload::selectByProperty_propertyValue("userId", ConfigGlobal::loginUserId())) {
        const std::string key = day.stringFromDate(record->timeStampDownload());
        // Has to be checked before recordsDict_[key] below, which creates the entry; afterwards
        // the key would always be found and no section listed. Records of days A, B, A give the
        // keys A, B with two records and one.
        if (recordsDict_.find(key) == recordsDict_.end()) {
            sortedKeys_.push_back(key);
        }
        // Moved last: the key above is read through this pointer.
        recordsDict_[key].push_back(std::move(record));
    }
    // The pattern has fixed widths, so descending text is newest day first.
    std::sort(sortedKeys_.begin(), sortedKeys_.end(), std::greater<>());
    view()->addSubview(tableView());
}

const std::shared_ptr<ui::TableView>& DownloadRecordViewController::tableView() {
    if (!tableView_) {
        const ui::Rect screen = ui::Screen::mainScreen().bounds();
        tableView_ = ui::TableView::create({0, 0, screen.size.width, screen.size.height - 64});
        tableView_->setBounces(false);
        tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        tableView_->setBackgroundColor(ui::Color::clearColor());
        tableView_->setTableFooterView(ui::View::create());
        const auto self = sharedAs<DownloadRecordViewController>();
        tableView_->setDelegate(self);
        tableView_->setDataSource(self);
    }
    return tableView_;
}

// at() throws for a section or day that does not exist; a negative section becomes a huge index
// after the cast and throws too.
const DownloadRecordViewController::Records& DownloadRecordViewController::recordsOfSection(
    int section) const {
    return recordsDict_.at(sortedKeys_.at(static_cast<std::size_t>(section)));
}

int DownloadRecordViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<int>(sortedKeys_.size());
}

int DownloadRecordViewController::tableView_numberOfRowsInSection(ui::TableView&, int section) {
    return static_cast<int>(recordsOfSection(section).size());
}

std::optional<std::string> DownloadRecordViewController::tableView_titleForHeaderInSection(ui::TableView&,
                                                                                           int section) {
    return sortedKeys_.at(static_cast<std::size_t>(section));
}

std::shared_ptr<ui::TableViewCell> DownloadRecordViewController::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // The cast gives null both when there is no cell to reuse and when the cell has another type;
    // either way a new one is made. Configuring comes after, for both cases, because a reused cell
    // still shows an earlier record.
    auto cell = std::dynamic_pointer_cast<DownloadRecordCell>(
        tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = ui::make<DownloadRecordCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    }
    cell->configWithModel(*recordsOfSection(indexPath.section).at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

std::optional<double> DownloadRecordViewController::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                                      const ui::IndexPath&) {
    return 44;
}

}  // namespace parlivo
