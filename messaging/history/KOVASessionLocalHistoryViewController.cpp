#include "messaging/history/KOVASessionLocalHistoryViewController.h"

#include <algorithm>

#include "messaging/config/KOVABundleSetting.h"
#include "messaging/search/KOVASearchMessageContentCell.h"
#include "messaging/search/KOVASearchMessageEntraceCell.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/core/TextOccurrences.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImConversationService.h"
#include "platform/im/ImTeamService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SearchDisplayController.h"
#include "platform/widgets/PullDownRefresh.h"

namespace parlivo {

namespace {

constexpr const char* kContent = "content";
constexpr int kSearchResultsPageSize = 10;

bool newestFirst() {
    return KOVABundleSetting::sharedConfig()->localSearchOrderByTimeDesc();
}

}  // namespace

void KOVASessionLocalHistoryViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("聊天记录");
    tableView_ = ui::TableView::create(view()->bounds());
    tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    view()->addSubview(tableView_);

    const auto self = shared_from_this();
    const auto dataSource = std::dynamic_pointer_cast<ui::TableViewDataSource>(self);
    const auto delegate = std::dynamic_pointer_cast<ui::TableViewDelegate>(self);
    searchBar_ = ui::SearchBar::create({0, 0, view()->bounds().size.width, ui::SearchBar::kHeight});
    searchBar_->setDelegate(std::dynamic_pointer_cast<ui::SearchBarDelegate>(self));
    tableView_->setTableHeaderView(searchBar_);
    searchDisplayVC_ = ui::SearchDisplayController::initWithSearchBar_contentsController(
        searchBar_, sharedAs<ui::ViewController>());
    searchDisplayVC_->setSearchResultsDataSource(dataSource);
    searchDisplayVC_->setSearchResultsDelegate(delegate);
    tableView_->setDataSource(dataSource);
    tableView_->setDelegate(delegate);
    tableView_->setTableFooterView(ui::View::create());
    for (const auto& table : {tableView_, searchDisplayVC_->searchResultsTableView()}) {
        table->registerClass_forCellReuseIdentifier<KOVASearchMessageContentCell>(kContent);
        table->registerClass_forCellReuseIdentifier<KOVASearchMessageEntraceCell>(
            KOVASearchMessageEntraceCell::kReuseIdentifier);
    }
    refresh_ = PullDownRefresh::attachTo(tableView_, [this] { onPull2Refresh(); });

    noResultTip_ = ui::Label::create();
    noResultTip_->setText("无结果");
    noResultTip_->sizeToFit();
    noResultTip_->setHidden(true);
    tableView_->addSubview(noResultTip_);
    prepareMember();
}

void KOVASessionLocalHistoryViewController::viewDidLayoutSubviews() {
    const auto table = tableView_->bounds();
    noResultTip_->setCenter({table.size.width / 2, table.size.height / 2});
}

void KOVASessionLocalHistoryViewController::prepareMember() {
    const auto client = ImClient::instance();
    if (session_.sessionType != ImSessionType::Team) {
        members_ = {session_.sessionId, client->loginService()->currentAccount()};
        return;
    }
    // A failed fetch leaves no one to find by name.
    client->teamService()->fetchTeamMembers(
        session_.sessionId,
        requests().callback([this](const std::optional<ImError>&, const std::vector<ImTeamMember>& members) {
            members_.clear();
            for (const auto& member : members) {
                if (!member.userId.empty()) {
                    members_.push_back(member.userId);
                }
            }
        }));
}

std::vector<std::string> KOVASessionLocalHistoryViewController::searchUsersByKeyword(
    const std::string& keyword, const std::vector<std::string>& users) {
    std::vector<std::string> found;
    for (const auto& user : users) {
        const auto info = ChatKit::shared().infoByUser(user, std::nullopt);
        if (info && text::containsIgnoringCaseAndDiacritics(info->showName, keyword)) {
            found.push_back(info->infoId);
        }
    }
    return found;
}

void KOVASessionLocalHistoryViewController::searchBarTextDidBeginEditing(ui::SearchBar&) {
    noResultTip_->setHidden(true);
}

void KOVASessionLocalHistoryViewController::searchBar_textDidChange(ui::SearchBar&,
                                                                    const std::string& searchText) {
    keyWord_ = searchText;
}

void KOVASessionLocalHistoryViewController::searchBarSearchButtonClicked(ui::SearchBar&) {
    search();
}

void KOVASessionLocalHistoryViewController::didRotateFromInterfaceOrientation(int) {
    if (searchDisplayVC_->isActive()) {
        searchDisplayVC_->setActive_animated(false, true);
    }
}

std::vector<KOVASearchLocalHistoryObject> KOVASessionLocalHistoryViewController::fetchData(
    const ui::TableView& tableView) const {
    if (&tableView != searchDisplayVC_->searchResultsTableView().get()) {
        return data_;
    }
    KOVASearchLocalHistoryObject entrance;
    entrance.content = "搜索：“" + keyWord_.value_or("") + "”";
    entrance.type = KOVASearchLocalHistoryObject::Entrance;
    entrance.uiHeight = 45;
    return {entrance};
}

void KOVASessionLocalHistoryViewController::search() {
    data_.clear();
    ImMessageSearchOption option;
    const auto keyword = keyWord_.value_or("");
    option.searchContent = keyword;
    option.fromIds = searchUsersByKeyword(keyword, members_);
    option.limit = kSearchResultsPageSize;
    option.order = newestFirst() ? ImMessageSearchOrderDesc : ImMessageSearchOrderAsc;
    lastOption_ = option;
    searchDisplayVC_->setActive_animated(false, false);
    showSearchData(option, true);
}

void KOVASessionLocalHistoryViewController::showSearchData(const ImMessageSearchOption& option,
                                                           bool loadMore) {
    // A failed search is not told: its list, empty or not, is the page.
    ImClient::instance()->conversationService()->searchMessages(
        session_, option,
        requests().callback([this, loadMore](const std::optional<ImError>&,
                                             const std::vector<std::shared_ptr<ImMessage>>& messages) {
            showPage(messages, loadMore);
        }));
}

void KOVASessionLocalHistoryViewController::showPage(std::vector<std::shared_ptr<ImMessage>> messages,
                                                     bool loadMore) {
    if (newestFirst()) {
        std::reverse(messages.begin(), messages.end());
    }
    std::vector<KOVASearchLocalHistoryObject> page;
    for (auto& message : messages) {
        KOVASearchLocalHistoryObject object(std::move(message));
        object.type = KOVASearchLocalHistoryObject::Message;
        page.push_back(std::move(object));
    }
    if (loadMore) {
        const bool full = page.size() == static_cast<std::size_t>(kSearchResultsPageSize);
        data_.insert(data_.end(), page.begin(), page.end());
        tableView_->setTableFooterView(full ? tableFooterView() : ui::View::create());
        noResultTip_->setHidden(!data_.empty());
    } else {
        data_.insert(data_.begin(), page.begin(), page.end());
    }
    keyWord_.reset();
    tableView_->reloadData();
    refresh_->endRefreshing();
}

bool KOVASessionLocalHistoryViewController::canPage() const {
    return keyWord_.value_or("").empty() && lastOption_;
}

// The rows always show oldest first (a newest-first page is reversed), so the page before the
// first row ends at its time and the page after the last row starts at its time, whichever
// order the client is asked for: bounding them by the order instead fetched the shown rows
// again.
void KOVASessionLocalHistoryViewController::onPull2Refresh() {
    if (!canPage()) {
        refresh_->endRefreshing();
        return;
    }
    lastOption_->startTime = 0;
    lastOption_->endTime = data_.empty() ? 0 : data_.front().message()->timestamp;
    showSearchData(*lastOption_, false);
}

void KOVASessionLocalHistoryViewController::loadMore() {
    if (!canPage()) {
        return;
    }
    lastOption_->startTime = data_.empty() ? 0 : data_.back().message()->timestamp;
    lastOption_->endTime = 0;
    showSearchData(*lastOption_, true);
}

std::shared_ptr<ui::View> KOVASessionLocalHistoryViewController::tableFooterView() {
    const double width = view()->bounds().size.width;
    auto footer = ui::Button::create({0, 0, width, 50});
    footer->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { loadMore(); });
    auto label = ui::Label::create();
    label->setText("点击加载更多");
    label->sizeToFit();
    label->setCenter({width / 2, 25});
    label->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleRightMargin);
    footer->addSubview(label);
    auto line = ui::View::create({0, 0, width, 0.5});
    line->setBackgroundColor(
        ui::Color::colorWithRed_green_blue_alpha(235 / 255.0, 235 / 255.0, 235 / 255.0, 1));
    footer->addSubview(line);
    return footer;
}

int KOVASessionLocalHistoryViewController::tableView_numberOfRowsInSection(ui::TableView& tableView, int) {
    return static_cast<int>(fetchData(tableView).size());
}

std::shared_ptr<ui::TableViewCell> KOVASessionLocalHistoryViewController::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const auto object = fetchData(tableView).at(static_cast<std::size_t>(indexPath.row));
    auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath(
        object.type == KOVASearchLocalHistoryObject::Message ? kContent
                                                             : KOVASearchMessageEntraceCell::kReuseIdentifier,
        indexPath);
    std::dynamic_pointer_cast<KOVASearchObjectRefresh>(cell)->refresh(object);
    return cell;
}

std::optional<double> KOVASessionLocalHistoryViewController::tableView_heightForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    return fetchData(tableView).at(static_cast<std::size_t>(indexPath.row)).uiHeight;
}

void KOVASessionLocalHistoryViewController::tableView_didSelectRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath_animated(indexPath, true);
    if (fetchData(tableView).at(static_cast<std::size_t>(indexPath.row)).type ==
        KOVASearchLocalHistoryObject::Entrance) {
        search();
    }
}

}  // namespace parlivo
