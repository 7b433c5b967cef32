/*
 * Lists the user's teams of one type and keeps the table in step with the team service. Loading
 * the view fetches the teams, builds the table and registers the controller as an observer; after
 * that each added, updated or removed team passes through teamChanged. The row methods read
 * myTeams_ by index, so the table has to be reloaded whenever that list is replaced. Subclasses
 * supply the type and the title.
 */
#include "messaging/teams/lists/KOVATeamListViewController.h"

#include <algorithm>
#include <iterator>

#include "messaging/routes/MessagingRoutes.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImTeamService.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {

namespace {

constexpr const char* kTeamListCellIdentifier = "TeamListCell";
constexpr double kTeamListRowHeight = 55;

std::shared_ptr<ImTeamService> teamListService() {
    return ImClient::instance()->teamService();
}

}  // namespace

KOVATeamListViewController::~KOVATeamListViewController() {
    // The weak pointer is empty if the view never loaded, and then there is nothing to remove. The
    // bare this is needed because shared_from_this no longer works during destruction.
    if (const auto service = observed_.lock()) {
        service->removeObserver(this);
    }
}

void KOVATeamListViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Calls the subclass's teamType by way of fetchTeams, so the list is filled before the table
    // can ask for rows.
    myTeams_ = fetchTeams();
    tableView_ = ui::TableView::create(view()->bounds());
    tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    tableView_->registerClass_forCellReuseIdentifier<ui::TableViewCell>(kTeamListCellIdentifier);
    const auto self = shared_from_this();
    tableView_->setDelegate(std::dynamic_pointer_cast<ui::TableViewDelegate>(self));
    tableView_->setDataSource(std::dynamic_pointer_cast<ui::TableViewDataSource>(self));
    // An empty footer keeps the table from drawing separators for blank rows below the last team.
    tableView_->setTableFooterView(ui::View::create());
    view()->addSubview(tableView_);
    observed_ = teamListService();
    // Registering comes last because teamChanged uses tableView_ without a null check.
    teamListService()->addObserver(std::dynamic_pointer_cast<ImTeamObserver>(self));
}

std::vector<ImTeam> KOVATeamListViewController::fetchTeams() {
    const auto type = teamType();
    if (!type) {
        return {};
    }
    const auto all = teamListService()->allMyTeams();
    std::vector<ImTeam> teams;
    // Copying keeps the service's order: from a normal, an advanced and another normal team, the
    // normal list takes the first and the third.
    std::copy_if(all.begin(), all.end(), std::back_inserter(teams),
                 [&](const ImTeam& team) { return team.type == *type; });
    return teams;
}

void KOVATeamListViewController::onTeamAdded(const ImTeam& team) {
    teamChanged(team);
}

void KOVATeamListViewController::onTeamUpdated(const ImTeam& team) {
    teamChanged(team);
}

void KOVATeamListViewController::onTeamRemoved(const ImTeam& team) {
    teamChanged(team);
}

void KOVATeamListViewController::teamChanged(const ImTeam& team) {
    // teamType() is an optional, and an empty one equals no type, so a screen without a type never
    // fetches here.
    if (team.type == teamType()) {
        myTeams_ = fetchTeams();
    }
    tableView_->reloadData();
}

int KOVATeamListViewController::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(myTeams_.size());
}

std::shared_ptr<ui::TableViewCell> KOVATeamListViewController::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kTeamListCellIdentifier, indexPath);
    // at() throws if the row lies outside the list, which can only happen when the table and
    // myTeams_ are out of step.
    cell->textLabel()->setText(myTeams_.at(static_cast<std::size_t>(indexPath.row)).teamName);
    return cell;
}

std::optional<double> KOVATeamListViewController::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                                    const ui::IndexPath&) {
    return kTeamListRowHeight;
}

void KOVATeamListViewController::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath_animated(indexPath, false);
    // This refers into myTeams_ and ends when the list is fetched again, so the id must be read
    // before anything can trigger that.
    const auto& team = myTeams_.at(static_cast<std::size_t>(indexPath.row));
    messagingRoutes().openChat(*this, ImSession::make(team.teamId, ImSessionType::Team));
}

void KOVANormalTeamListViewController::viewDidLoad() {
    KOVATeamListViewController::viewDidLoad();
    setTitle("讨论组");
}

// The base class asks for this while its own viewDidLoad runs, so the answer must not depend on
// anything set up after that call.
std::optional<int> KOVANormalTeamListViewController::teamType() const {
    return ImTeamTypeNormal;
}

void KOVAAdvancedTeamListViewController::viewDidLoad() {
    KOVATeamListViewController::viewDidLoad();
    setTitle("班课群");
}

// The value decides both which teams are listed and which team events cause a new fetch.
std::optional<int> KOVAAdvancedTeamListViewController::teamType() const {
    return ImTeamTypeAdvanced;
}

}  // namespace parlivo
