/*
 * Covers the voice screen with a table of sentences and their stored best scores, above a bottom
 * bar that carries the title and the close button. setUp builds the views and makes this object
 * the table's data source and delegate. didMoveToSuperview then subscribes to the word-colour
 * notification and reloads, so the scores are read anew whenever the view is added. contents_
 * fixes the row count, texts and heights, while each cell queries the score store under the
 * action's name at that moment. dismiss ends the subscription and takes the view out.
 */
#include "voice/BestScoreView.h"

#include "foundation/views/UIColorHex.h"
#include "platform/core/NotificationCenter.h"
#include "platform/media/AudioPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "voice/ModelScore.h"
#include "voice/VoiceSettings.h"
#include "voice/VoiceSettingsViewController.h"
#include "voice/cells/ScoreCell.h"
#include "voice/data/VoiceActionNames.h"

namespace parlivo {

BestScoreView::BestScoreView(std::vector<std::string> contents,
                             std::shared_ptr<const ModelContentMenuAction> action)
    : contents_(std::move(contents)), action_(std::move(action)) {
    const auto [width, height] = ui::Screen::mainScreen().bounds().size;
    // setUp repeats this subtraction of 64 for the table and the bar, so the three must change
    // together.
    setFrame({0, 0, width, height - 64});
}

BestScoreView::~BestScoreView() {
    // The cast names the Responder base as the observer; the class has several bases, whose
    // addresses can differ, so every removal here uses the same cast.
    NotificationCenter::defaultCenter().removeObserver(static_cast<const ui::Responder*>(this));
}

void BestScoreView::setUp() {
    ui::View::setUp();
    const auto [width, height] = ui::Screen::mainScreen().bounds().size;
    setBackgroundColor(UIColorHex::colorWithHexString("fbfbfb"));

    // Table and bar share the view's height exactly: on a screen 1024 high the bar takes 64, the
    // table 896, and together they fill the 960 of the frame.
    tableView_ = ui::TableView::create({0, 0, width, height - 64 - height / 16}, ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setBounces(false);
    tableView_->setSeparatorColor(UIColorHex::colorWithHexString("e6e6e6"));
    tableView_->setTableFooterView(ui::View::create());
    tableView_->setSeparatorInset({});
    tableView_->setLayoutMargins({});
    tableView_->registerClass_forCellReuseIdentifier<ScoreCell>("ScoreCell");
    // This needs a shared pointer that already owns the view, so the work cannot move into the
    // constructor.
    const auto self = sharedAs<BestScoreView>();
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    addSubview(tableView_);

    const double barHeight = height / 16;
    const auto bar = ui::View::create({0, height - 64 - barHeight, width, barHeight});
    bar->setBackgroundColor(UIColorHex::colorWithHexString("2185d5"));
    const auto label = ui::Label::create({0, 0, width, barHeight});
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextColor(ui::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFontOfSize(height >= 1024 ? 18 : 15));
    label->setText("BEST SCORES");
    bar->addSubview(label);
    // The button scales with the screen and is centred in the bar: at a height of 1024 it is 30
    // wide and sits (64 - 30) / 2 = 17 below the bar's top.
    const double side = height * 30 / 1024;
    const auto close = ui::Button::create({20, (barHeight - side) / 2, side, side});
    close->setBackgroundImage_forState(ui::Image::imageNamed("返回-按钮big"), ui::ControlStateNormal);
    // The handler captures a plain this, since a shared pointer held by the view's own descendant
    // would keep the view alive in a cycle.
    close->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { dismiss(); });
    bar->addSubview(close);
    addSubview(bar);
}

void BestScoreView::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    // Without a superview there is nothing to show, so neither the subscription nor the reload is
    // wanted.
    if (!superview()) {
        return;
    }
    auto& center = NotificationCenter::defaultCenter();
    // Removing first keeps a single subscription when the view is added again without passing
    // through dismiss.
    center.removeObserver(static_cast<const ui::Responder*>(this), kShowHideWordColorNotification);
    center.addObserver(
        weak_from_this(), kShowHideWordColorNotification, nullptr, [this](const Notification& notification) {
            // A notification that yields no bool counts as off. Only the rows on screen are
            // recoloured here.
            const bool* on = notification.objectAs<bool>();
            for (const auto& indexPath : tableView_->indexPathsForVisibleRows()) {
                if (const auto cell =
                        std::dynamic_pointer_cast<ScoreCell>(tableView_->cellForRowAtIndexPath(indexPath))) {
                    cell->updateWordColor(on && *on);
                }
            }
        });
    tableView_->reloadData();
}

void BestScoreView::dismiss() {
    // The player comes from the shared settings and not from this view, so removing the list alone
    // would not stop a replay.
    if (const auto& player = VoiceSettings::sharedSettings()->scoreAudioPlayer()) {
        player->stop();
    }
    NotificationCenter::defaultCenter().removeObserver(static_cast<const ui::Responder*>(this));
    // This comes last because the superview may hold the last reference to the view.
    removeFromSuperview();
}

int BestScoreView::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(contents_.size());
}

std::shared_ptr<ui::TableViewCell> BestScoreView::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const auto cell = std::static_pointer_cast<ScoreCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath("ScoreCell", indexPath));
    // The query runs each time a cell is configured, scrolling included. Its five keys are the
    // identity under which ModelScore::keepBestScoreOfResult_action_row stores a row, so a change
    // to one needs the same change in the other.
    const auto rows = ModelScore::selectByPropertyMaps({{"moduleName", action_->moduleName},
                                                        {"fileName", action_->fileName},
                                                        {"bid", action_->bid},
                                                        {"rowIndex", indexPath.row},
                                                        {"actionIndex", voiceActionIndex(action_->name)}});
    cell->setRowIndex(indexPath.row);
    cell->setAction(*action_);
    // A sentence without a stored score in this mode passes a null model, and its text still comes
    // from contents_.
    cell->configCellWithModel_content(rows.empty() ? nullptr : rows.front(),
                                      contents_.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

std::optional<double> BestScoreView::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                       const ui::IndexPath& indexPath) {
    // The height depends on the text alone, so a new score never changes the layout.
    return ScoreCell::heightForRowWithContent(contents_.at(static_cast<std::size_t>(indexPath.row)));
}

void BestScoreView::tableView_willDisplayCell_forRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                                const ui::IndexPath&) {
    // Repeats on the cell the zero margins and separator inset that setUp gave the table, so that
    // the separators can run the full width.
    cell.setLayoutMargins({});
    cell.setPreservesSuperviewLayoutMargins(false);
    cell.setSeparatorInset({});
}

}  // namespace parlivo
