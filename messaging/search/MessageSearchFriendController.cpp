/*
 * Searches friends and teams held in memory and lists the matches in two sections. One controller
 * serves two tables: the screen's own, which shows matches, and the search display's, which shows
 * a single row that starts the search. Typing only records the keyword; the search button or that
 * row calls search(), which closes the display, filters the lists taken at load time and reloads
 * the main table. The table callbacks read the filtered lists by section and row, so those lists
 * and the table must be updated together. Choosing a match hands a session to the installed
 * routes.
 */
#include "messaging/search/MessageSearchFriendController.h"

#include "foundation/text/NormalisedText.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "messaging/routes/MessagingRoutes.h"
#include "messaging/search/KOVASearchMessageEntraceCell.h"
#include "messaging/search/MessageSearchCell.h"
#include "messaging/search/MessageSearchTitleView.h"
#include "platform/core/Text.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImTeamService.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchDisplayController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/widgets/PullDownRefresh.h"

namespace parlivo {

namespace {

// Teams are section 0 and any other section is treated as friends. Row counts, cells, titles and
// openChat() all rely on this split.
constexpr int kTeamSection = 0;
// Headers and footers of an empty section take no room, and the results table's none.
constexpr double kNoRoom = 0.00001;
constexpr double kResultsNoRoom = 0.000001;

// The empty check is needed because find("") succeeds at position 0 and would match everybody.
// With it, "team42" contains "42" but not "". The comparison is exact, so case matters.
bool contains(const std::string& text, const std::string& keyword) {
    return !keyword.empty() && text.find(keyword) != std::string::npos;
}

// A friend's row title: the alias unless it is blank, else the profile nickname.
std::string titleOf(const ImUser& user) {
    if (!text::isBlank(user.alias)) {
        return user.alias;
    }
    return user.userInfo ? user.userInfo->nickName : "";
}

// Matching uses this instead of titleOf(). A user without a profile yields an empty string, which
// no keyword can match, so such a friend is found by id alone.
std::string nickNameOf(const ImUser& user) {
    return user.userInfo ? user.userInfo->nickName : "";
}

}  // namespace

void MessageSearchFriendController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("搜索");
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    tableView_ = ui::TableView::create(view()->bounds());
    tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    tableView_->setBackgroundColor(UIColorHex::colorMainBg());
    view()->addSubview(tableView_);
    prepareMember();

    // shared_from_this() requires the controller to be owned by a shared_ptr already, so it has to
    // be created that way before its view loads.
    const auto self = shared_from_this();
    const auto dataSource = std::dynamic_pointer_cast<ui::TableViewDataSource>(self);
    const auto delegate = std::dynamic_pointer_cast<ui::TableViewDelegate>(self);
    searchBar_ = ui::SearchBar::create({0, 0, view()->bounds().size.width, ui::SearchBar::kHeight});
    searchBar_->setDelegate(std::dynamic_pointer_cast<ui::SearchBarDelegate>(self));
    tableView_->setTableHeaderView(searchBar_);
    // Created before either table gets its data source, because the callbacks call isResults(),
    // which dereferences searchDisplayVC_.
    searchDisplayVC_ = ui::SearchDisplayController::initWithSearchBar_contentsController(
        searchBar_, sharedAs<ui::ViewController>());
    searchDisplayVC_->setSearchResultsDataSource(dataSource);
    searchDisplayVC_->setSearchResultsDelegate(delegate);
    tableView_->setDataSource(dataSource);
    tableView_->setDelegate(delegate);
    tableView_->setTableFooterView(ui::View::create());
    const auto& results = searchDisplayVC_->searchResultsTableView();
    results->setTableFooterView(ui::View::create());
    // The results table dequeues its cell by this identifier, so the class has to be registered
    // before the table first asks for a row.
    results->registerClass_forCellReuseIdentifier<KOVASearchMessageEntraceCell>(
        KOVASearchMessageEntraceCell::kReuseIdentifier);

    // showSearchData() ends the refresh through refresh_ on each run, so this has to be set before
    // any search can start.
    refresh_ = PullDownRefresh::attachTo(tableView_, [this] { onPull2Refresh(); });

    noResultTip_ = ui::Label::create();
    noResultTip_->setText("无结果");
    noResultTip_->sizeToFit();
    noResultTip_->setHidden(true);
    tableView_->addSubview(noResultTip_);
}

void MessageSearchFriendController::viewDidLayoutSubviews() {
    const auto table = tableView_->bounds();
    noResultTip_->setCenter({table.size.width / 2, table.size.height / 2});
}

// Fetches the full lists once and empties the matches, so the main table starts with no rows.
// Searches filter these copies and leave them unchanged, so each new keyword starts from everyone.
void MessageSearchFriendController::prepareMember() {
    searched_groupArray_.clear();
    searched_memberArray_.clear();
    const auto client = ImClient::instance();
    contactor_member_ = client->userService()->myFriends();
    group_member_ = client->teamService()->allMyTeams();
}

void MessageSearchFriendController::searchBarTextDidBeginEditing(ui::SearchBar&) {
    noResultTip_->setHidden(true);
}

void MessageSearchFriendController::searchBar_textDidChange(ui::SearchBar&, const std::string& searchText) {
    keyWord_ = searchText;
}

void MessageSearchFriendController::searchBarSearchButtonClicked(ui::SearchBar&) {
    search();
}

// Only the display is closed; the matches of the last search stay in the lists.
void MessageSearchFriendController::didRotateFromInterfaceOrientation(int) {
    if (searchDisplayVC_->isActive()) {
        searchDisplayVC_->setActive_animated(false, true);
    }
}

// Compares identity, since both tables share this object as data source and delegate. The
// callbacks whose answer differs between the tables check this before using a section or row,
// because row 0 of the results table is the entrance and not a match.
bool MessageSearchFriendController::isResults(const ui::TableView& tableView) const {
    return &tableView == searchDisplayVC_->searchResultsTableView().get();
}

bool MessageSearchFriendController::sectionHasResults(int section) const {
    return section == kTeamSection ? !searched_groupArray_.empty() : !searched_memberArray_.empty();
}

// Built afresh on each call from the current keyword, so it cannot go stale: typing "ann" gives
// 搜索：“ann”. Before any typing the quotes are empty. No message is set, which suits the entrance
// cell, as it reads only the content.
KOVASearchLocalHistoryObject MessageSearchFriendController::entrance() const {
    KOVASearchLocalHistoryObject object;
    object.content = "搜索：“" + keyWord_.value_or("") + "”";
    object.type = KOVASearchLocalHistoryObject::Entrance;
    object.uiHeight = 45;
    return object;
}

// The matches are emptied first and refilled at the end of the same call, where the main table is
// also reloaded.
void MessageSearchFriendController::search() {
    searched_memberArray_.clear();
    searched_groupArray_.clear();
    searchDisplayVC_->setActive_animated(false, false);
    showSearchData(keyWord_);
}

void MessageSearchFriendController::showSearchData(const std::optional<std::string>& keyword) {
    // The keyword is normalised once, before the loops. If the result is empty, contains() rejects
    // every entry and the search ends with both lists empty.
    const auto k = NormalisedText::normalised(keyword.value_or(""));
    std::vector<ImUser> friends;
    for (const auto& user : contactor_member_) {
        // Either field is enough, and the single condition adds a friend once even when both the
        // id and the nickname match.
        if (contains(user.userId, k) || contains(nickNameOf(user), k)) {
            friends.push_back(user);
        }
    }
    std::vector<ImTeam> teams;
    for (const auto& team : group_member_) {
        if (contains(team.teamId, k) || contains(team.teamName, k)) {
            teams.push_back(team);
        }
    }
    searched_memberArray_ = std::move(friends);
    searched_groupArray_ = std::move(teams);
    // Reload only after both lists are replaced: the table asks for rows by index, and at() throws
    // for an index left over from a longer list.
    tableView_->reloadData();
    refresh_->endRefreshing();
}

// Without a keyword, a pull runs an empty search, which clears the matches and ends the refresh
// itself. With one, the matches stay as they are and only the refresh is ended.
void MessageSearchFriendController::onPull2Refresh() {
    if (keyWord_.value_or("").empty()) {
        showSearchData(std::string());
    } else {
        refresh_->endRefreshing();
    }
}

// The main table keeps both sections even when one has no matches, so friends remain section 1.
// Empty sections are shrunk through their header and footer heights instead.
int MessageSearchFriendController::numberOfSectionsInTableView(ui::TableView& tableView) {
    return isResults(tableView) ? 1 : 2;
}

int MessageSearchFriendController::tableView_numberOfRowsInSection(ui::TableView& tableView, int section) {
    if (isResults(tableView)) {
        return 1;
    }
    return static_cast<int>(section == kTeamSection ? searched_groupArray_.size()
                                                    : searched_memberArray_.size());
}

std::shared_ptr<ui::TableViewCell> MessageSearchFriendController::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    if (isResults(tableView)) {
        auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath(
            KOVASearchMessageEntraceCell::kReuseIdentifier, indexPath);
        // The cast relies on the class registered in viewDidLoad() implementing
        // KOVASearchObjectRefresh; another cell type under that identifier would give null here.
        std::dynamic_pointer_cast<KOVASearchObjectRefresh>(cell)->refresh(entrance());
        return cell;
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section == kTeamSection) {
        const auto& team = searched_groupArray_.at(row);
        // Made anew instead of dequeued, since MessageSearchCell takes its content only through
        // its constructor. A team is given no picture address, just the placeholder.
        return ui::make<MessageSearchCell>(ui::TableViewCellStyle::Default, "MessageSearchCell",
                                           team.teamName, "", ui::bundleImageName("avatar_team.png"));
    }
    const auto& user = searched_memberArray_.at(row);
    return ui::make<MessageSearchCell>(ui::TableViewCellStyle::Default, "MessageSearchCell", titleOf(user),
                                       user.userInfo ? user.userInfo->avatarUrl : "",
                                       ui::bundleImageName("avatar_user.png"));
}

std::optional<double> MessageSearchFriendController::tableView_heightForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath&) {
    return isResults(tableView) ? entrance().uiHeight : FormMetrics().x(44, 60);
}

std::shared_ptr<ui::View> MessageSearchFriendController::tableView_viewForHeaderInSection(
    ui::TableView& tableView, int section) {
    if (isResults(tableView)) {
        return ui::View::create();
    }
    // An empty section gets an empty title, in step with the near-zero header height returned for
    // it below.
    const std::string title = !sectionHasResults(section) ? "" : section == kTeamSection ? "群组" : "好友";
    return ui::make<MessageSearchTitleView>("MessageSearchTitleView", title);
}

std::optional<double> MessageSearchFriendController::tableView_heightForHeaderInSection(
    ui::TableView& tableView, int section) {
    if (isResults(tableView)) {
        return kResultsNoRoom;
    }
    // The height follows the matches, not the section number: with teams found but no friends,
    // section 0 gets 33 and section 1 almost nothing.
    return sectionHasResults(section) ? 33 : kNoRoom;
}

std::shared_ptr<ui::View> MessageSearchFriendController::tableView_viewForFooterInSection(ui::TableView&,
                                                                                          int) {
    return ui::make<MessageSearchTitleView>("MessageSearchTitleView", "");
}

std::optional<double> MessageSearchFriendController::tableView_heightForFooterInSection(
    ui::TableView& tableView, int section) {
    if (isResults(tableView)) {
        return kResultsNoRoom;
    }
    return sectionHasResults(section) ? 11 : kNoRoom;
}

void MessageSearchFriendController::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) {
    // Deselected first, while the index path still refers to the row that was tapped; search()
    // below replaces the rows.
    tableView.deselectRowAtIndexPath_animated(indexPath, true);
    if (isResults(tableView)) {
        search();
    } else {
        openChat(indexPath);
    }
}

// The index path must come from the main table, as it indexes the matched lists directly. A team
// is addressed by its team id and a friend by the user id, and the session type has to agree with
// the id chosen.
void MessageSearchFriendController::openChat(const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    const auto session = indexPath.section == kTeamSection
                             ? ImSession::make(searched_groupArray_.at(row).teamId, ImSessionType::Team)
                             : ImSession::make(searched_memberArray_.at(row).userId, ImSessionType::P2P);
    // No placement is passed, so the default OnTop applies and going back from the chat returns to
    // this search.
    messagingRoutes().openChat(*this, session);
}

}  // namespace parlivo
