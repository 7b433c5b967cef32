/*
 * Shows grammar topics and grade books as two tables on a paging scroll view and hands the file
 * path of a chosen page to the gotoDetail callback. One object is data source and delegate of both
 * tables and tells them apart by tag, 0 for topics and 1 for books. Sections open and close
 * through toggle, which changes the SectionInfo before the table inserts or deletes rows, since
 * row counts are answered from that same state. Tab presses and swipes meet in changeSelect.
 */
#include "study/grammar/GrammarView.h"

#include <cmath>

#include "foundation/ConfigGlobal.h"
#include "foundation/views/UIButtonCreations.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UITableViewCreation.h"
#include "platform/core/Text.h"
#include "platform/ui/Screen.h"
#include "study/grammar/GrammarSectionView.h"

namespace parlivo {

namespace {

constexpr const char* kSectionView = "GrammarSectionView";
constexpr const char* kCell = "Cell";
constexpr double kGrammarRowHeight = 40;
constexpr double kTopBarHeight = 44;
constexpr std::uint32_t kSelectedTitleBlue = 0x2185d5;

// The grade books in their order: name and module count.
std::vector<std::pair<std::string, int>> gradeBooks() {
    // The position of a book also picks its folder: the second one, at index 1, opens pages from
    // jh2_V2. Reordering the list would open the wrong books, and the count decides how many
    // MODULE pages are offered.
    return {{"七年级上册", 10}, {"七年级下册", 12}, {"八年级上册", 12},
            {"八年级下册", 10}, {"九年级上册", 12}, {"九年级下册", 8}};
}

// A missing key or a value that is not a string gives an empty string, so an incomplete index node
// shows a blank title.
std::string textOf(const Value& node, const char* key) {
    const auto found = node.find(key);
    return found != node.end() && found->is_string() ? found->get<std::string>() : std::string();
}

const Value& childrenOf(const Value& topic) {
    // The fallback is static because a reference is returned; a local array would be gone before
    // the caller read it. A topic without a child list thus has zero rows.
    static const Value none = Value::array();
    const auto found = topic.find("node");
    return found != topic.end() && found->is_array() ? *found : none;
}

// Below the grammar folder's "jh" folder.
std::string topicPagePath(const std::string& path) {
    return ConfigGlobal::cachePathGrammar() + "/jh/" + path;
}

}  // namespace

GrammarView::GrammarView() : BaseView({0, 0, ui::Screen::mainWidth(), ui::Screen::mainHeight() - 64}) {}

// The top bar has to exist before the tables, which take their top edge from its frame.
// bSectionInfos_ gets one closed entry per book, since both vectors are indexed by the same
// section number.
void GrammarView::setUp() {
    BaseView::setUp();
    layoutTopBar();
    layoutTables();
    moduleGrammars_ = gradeBooks();
    bSectionInfos_.assign(moduleGrammars_.size(), SectionInfo{});
}

void GrammarView::layoutTopBar() {
    const double width = ui::Screen::mainWidth();
    topBar_ = ui::View::create({0, 0, width, kTopBarHeight});
    addSubview(topBar_);
    auto line = ui::View::create({0, 42, width, 2});
    line->setBackgroundColor(UIColorHex::colorWithHexString("dadada"));
    topBar_->addSubview(line);
    // Added after the grey line at the same height, so it covers that line's left or right half
    // and marks the current tab.
    moveLine_ = ui::View::create({0, 42, width / 2, 2});
    moveLine_->setBackgroundColor(UIColorHex::colorWithHexString("2185d5"));
    topBar_->addSubview(moveLine_);

    const char* titles[] = {"知识点", "书册"};
    for (int i = 0; i < 2; ++i) {
        auto button = UIButtonCreations::createButtonwithFrame_backgroundColor_titleColor_font_title(
            {i * width / 2, 0, width / 2, kTopBarHeight}, ui::Color::clearColor(), ui::Color::darkGrayColor(),
            ui::Font::systemFontOfSize(13), titles[i]);
        button->setTitleColor_forState(UIColorHex::colorWithHex_alpha(kSelectedTitleBlue, 1),
                                       ui::ControlStateSelected);
        // The tag is the page number: segmentSelect multiplies it by the page width, and
        // scrollViewDidScroll looks the button up by it.
        button->setTag(i);
        button->addTarget(weak_from_this(), ui::TouchUpInside,
                          [this](ui::Control& sender) { segmentSelect(static_cast<ui::Button&>(sender)); });
        topBar_->addSubview(button);
        if (i == 0) {
            // The first tab starts selected to match the scroll offset of 0. changeSelect
            // deselects selectedBtn_ without a null check, so it must be set here.
            button->setSelected(true);
            selectedBtn_ = button;
        }
    }
}

void GrammarView::layoutTables() {
    const double width = ui::Screen::mainWidth();
    const double top = topBar_->frame().maxY();
    scrollView_ = ui::ScrollView::create({0, top, width, ui::Screen::mainHeight() - top - 64});
    scrollView_->setBackgroundColor(ui::Color::clearColor());
    // Two page widths let the view scroll sideways; the height of 0 leaves nothing to scroll
    // vertically, which is left to the tables.
    scrollView_->setContentSize({2 * width, 0});
    scrollView_->setDelegate(sharedAs<GrammarView>());
    scrollView_->setScrollEnabled(true);
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setAlwaysBounceVertical(false);
    addSubview(scrollView_);

    const auto self = sharedAs<GrammarView>();
    for (int i = 0; i < 2; ++i) {
        auto table = UITableViewCreation::createTableViewWithFrame_style_backgroundColor_delegate_dataSource(
            {i * width, 0, width, scrollView_->frame().height()}, ui::TableViewStyle::Plain,
            ui::Color::clearColor(), self, self);
        table->setBounces(false);
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        table->setSeparatorColor(UIColorHex::colorWithHexString("e6e6e6"));
        table->setTableFooterView(ui::View::create());
        table->setRowHeight(kGrammarRowHeight);
        // isTopics tests this tag, so it decides which data, section states and page paths the
        // table gets.
        table->setTag(i);
        // tableView_viewForHeaderInSection casts the dequeued header to GrammarSectionView
        // unchecked and relies on this registration.
        table->registerClass_forHeaderFooterViewReuseIdentifier<GrammarSectionView>(kSectionView);
        scrollView_->addSubview(table);
        (i == 0 ? kTableView_ : bTableView_) = table;
    }
}

// Needs setUp to have run, as it reloads the topics table. The states are rebuilt before the
// reload, which asks for them, and the opened section is forgotten because its old index could lie
// outside a shorter new list.
void GrammarView::setGrammars(std::vector<Value> grammars) {
    grammars_ = std::move(grammars);
    kSectionInfos_.assign(grammars_.size(), SectionInfo{});
    kPreviousOpenedSection_ = kNoSection;
    kTableView_->reloadData();
}

// --- Tabs and pages ---

void GrammarView::segmentSelect(ui::Button& sender) {
    changeSelect(std::static_pointer_cast<ui::Button>(sender.shared_from_this()));
    scrollView_->setContentOffset_animated({sender.tag() * ui::Screen::mainWidth(), 0}, true);
}

void GrammarView::changeSelect(const std::shared_ptr<ui::Button>& button) {
    // Scrolling calls this again and again for the same tab. Without the early return, the button
    // would be selected and at once deselected as the old one, and the animation would restart
    // each time.
    if (button == selectedBtn_) {
        return;
    }
    button->setSelected(true);
    selectedBtn_->setSelected(false);
    selectedBtn_ = button;
    // The marker is half a screen wide, so on a width of 320 tab 0 puts it at 0 and tab 1 at 160.
    const double x = ui::Screen::mainWidth() / 2 * button->tag();
    ui::View::animateWithDuration_animations(0.25, [line = moveLine_, x] {
        auto frame = line->frame();
        frame.origin.x = x;
        line->setFrame(frame);
    });
}

void GrammarView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // The view is the tables' delegate as well, so their scrolling can arrive here too; a table's
    // horizontal offset of 0 would be taken for the first page.
    if (&scrollView != scrollView_.get()) {
        return;
    }
    const double width = ui::Screen::mainWidth();
    // The page changes at the halfway point. On a width of 320, an offset of 100 gives
    // floor(-0.19) + 1 = 0, and 160 gives floor(0) + 1 = 1.
    const int page = static_cast<int>(std::floor((scrollView.contentOffset().x - width / 2) / width)) + 1;
    for (const auto& view : topBar_->subviews()) {
        // The bar also holds the two line views; the cast skips them, so only buttons are compared
        // by tag.
        const auto button = std::dynamic_pointer_cast<ui::Button>(view);
        if (button && button->tag() == page) {
            changeSelect(button);
        }
    }
}

// --- Tables ---

int GrammarView::numberOfSectionsInTableView(ui::TableView& tableView) {
    return static_cast<int>(isTopics(tableView) ? grammars_.size() : moduleGrammars_.size());
}

// Counts the rows whether the section is open or closed. toggle needs this for the section it
// closes in passing, whose isOpen is already false when its rows are listed.
int GrammarView::rowCount(const ui::TableView& tableView, std::int64_t section) const {
    const auto index = static_cast<std::size_t>(section);
    return isTopics(tableView) ? static_cast<int>(childrenOf(grammars_[index]).size())
                               : moduleGrammars_[index].second;
}

int GrammarView::tableView_numberOfRowsInSection(ui::TableView& tableView, int section) {
    const auto& infos = isTopics(tableView) ? kSectionInfos_ : bSectionInfos_;
    // A closed section reports no rows, so just its header remains. This is why toggle changes
    // isOpen before it updates the table.
    return infos[static_cast<std::size_t>(section)].isOpen ? rowCount(tableView, section) : 0;
}

std::shared_ptr<ui::TableViewCell> GrammarView::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCell);
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kCell);
    }
    cell->textLabel()->setFont(ui::Font::systemFontOfSize(15));
    cell->textLabel()->setText(isTopics(tableView) ? textOf(childAt(indexPath), "label")
                                                   : text::format("MODULE %d", indexPath.row + 1));
    return cell;
}

std::optional<double> GrammarView::tableView_heightForHeaderInSection(ui::TableView&, int) {
    return kGrammarRowHeight;
}

std::shared_ptr<ui::View> GrammarView::tableView_viewForHeaderInSection(ui::TableView& tableView,
                                                                        int section) {
    auto header = std::static_pointer_cast<GrammarSectionView>(
        tableView.dequeueReusableHeaderFooterViewWithIdentifier(kSectionView));
    auto& info = sectionsOf(tableView).infos[static_cast<std::size_t>(section)];
    // Remembered so that toggle and flipBook can change the button of a section that was not
    // touched through its button.
    info.sectionView = header;
    header->setSection(section);
    // A reused header still shows the toggle of the section it showed before.
    header->toggleBtn()->setSelected(info.isOpen);
    const bool topics = isTopics(tableView);
    header->grammarLabel()->setText(topics ? textOf(grammars_[static_cast<std::size_t>(section)], "label")
                                           : moduleGrammars_[static_cast<std::size_t>(section)].first);
    const std::weak_ptr<ui::TableView> table =
        std::static_pointer_cast<ui::TableView>(tableView.shared_from_this());
    // The view holds the header through SectionInfo and the header holds these callbacks. A
    // shared_ptr to the view in them would close a cycle and keep it all alive.
    const auto weakSelf = std::weak_ptr<GrammarView>(sharedAs<GrammarView>());
    header->setToggleWithAction([weakSelf, table](bool open, std::int64_t tapped) {
        const auto self = weakSelf.lock();
        const auto tableView = table.lock();
        if (self && tableView) {
            self->toggle(*tableView, open, tapped);
        }
    });
    // A topic has a page of its own, so its title opens that; a book has none, so its title opens
    // or closes the section.
    header->setSectionTapped([weakSelf, topics](std::int64_t tapped) {
        if (const auto self = weakSelf.lock()) {
            topics ? self->openTopicPage(tapped) : self->flipBook(tapped);
        }
    });
    return header;
}

void GrammarView::tableView_willDisplayCell_forRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                              const ui::IndexPath&) {
    cell.setSeparatorInset({});
}

void GrammarView::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                    const ui::IndexPath& indexPath) {
    // Calling an empty std::function throws, so a selection without a callback is dropped.
    if (!gotoDetail_) {
        return;
    }
    // Topic rows take the path from the index. Book rows build it from the position, counting from
    // 1: section 0, row 2 gives /jh1_V2/MODULE 3.html below the grammar folder.
    gotoDetail_(isTopics(tableView)
                    ? topicPagePath(textOf(childAt(indexPath), "path"))
                    : ConfigGlobal::cachePathGrammar() +
                          text::format("/jh%d_V2/MODULE %d.html", indexPath.section + 1, indexPath.row + 1));
}

// Returns a reference into grammars_, valid until setGrammars replaces the list. The row needs no
// check of its own as long as it is below rowCount, which counts the same list.
const Value& GrammarView::childAt(const ui::IndexPath& indexPath) const {
    return childrenOf(
        grammars_[static_cast<std::size_t>(indexPath.section)])[static_cast<std::size_t>(indexPath.row)];
}

GrammarView::Sections GrammarView::sectionsOf(ui::TableView& tableView) {
    return isTopics(tableView) ? Sections{kSectionInfos_, kPreviousOpenedSection_}
                               : Sections{bSectionInfos_, bPreviousOpenedSection_};
}

void GrammarView::openTopicPage(std::int64_t section) {
    if (gotoDetail_) {
        gotoDetail_(topicPagePath(textOf(grammars_[static_cast<std::size_t>(section)], "path")));
    }
}

// A tap on the title bypasses toggleAction, so the button is flipped here to keep its image in
// step with the section.
void GrammarView::flipBook(std::int64_t section) {
    const auto& info = bSectionInfos_[static_cast<std::size_t>(section)];
    if (info.sectionView) {
        info.sectionView->toggleBtn()->setSelected(!info.sectionView->toggleBtn()->isSelected());
    }
    toggle(*bTableView_, !info.isOpen, section);
}

void GrammarView::toggle(ui::TableView& tableView, bool open, std::int64_t section) {
    // The struct holds references, so the changes below reach the view's own state vector and
    // opened-section member.
    auto sections = sectionsOf(tableView);
    auto& info = sections.infos[static_cast<std::size_t>(section)];
    // Opening an open section would insert and delete its rows in one batch; closing a closed
    // one would forget the open section.
    if (info.isOpen == open) {
        return;
    }
    info.isOpen = open;
    const auto rowsOf = [](std::int64_t of, int count) {
        std::vector<ui::IndexPath> rows;
        for (int row = 0; row < count; ++row) {
            rows.push_back(ui::IndexPath::indexPathForRow_inSection(row, static_cast<int>(of)));
        }
        return rows;
    };
    if (!open) {
        tableView.deleteRowsAtIndexPaths_withRowAnimation(
            rowsOf(section, tableView.numberOfRowsInSection(static_cast<int>(section))),
            ui::TableViewRowAnimation::Top);
        sections.previousOpened = kNoSection;
        return;
    }
    // rowCount supplies the number because the table has not been told about these rows yet.
    const auto inserted = rowsOf(section, rowCount(tableView, section));
    std::vector<ui::IndexPath> deleted;
    const std::int64_t previous = sections.previousOpened;
    if (previous != kNoSection) {
        // At most one section per table stays open, so the previous one is marked closed before
        // the batch; its row count must already be 0 when the table asks.
        auto& previousInfo = sections.infos[static_cast<std::size_t>(previous)];
        previousInfo.isOpen = false;
        // The header may have moved on to another section since.
        if (previousInfo.sectionView && previousInfo.sectionView->section() == previous) {
            previousInfo.sectionView->toggleBtn()->setSelected(false);
        }
        deleted = rowsOf(previous, rowCount(tableView, previous));
    }
    // The new rows move with the direction of the change: opening section 0 while 2 is open
    // inserts with Top and deletes with Bottom; opening 2 while 0 is open does the reverse.
    const bool above = previous == kNoSection || section < previous;
    // Both changes form one batch, so the table goes straight from one open section to the other.
    // With book 0 open, opening book 2 inserts its rows 0 to 11 and deletes rows 0 to 9 of book 0.
    tableView.beginUpdates();
    tableView.insertRowsAtIndexPaths_withRowAnimation(
        inserted, above ? ui::TableViewRowAnimation::Top : ui::TableViewRowAnimation::Bottom);
    if (!deleted.empty()) {
        tableView.deleteRowsAtIndexPaths_withRowAnimation(
            deleted, section < previous ? ui::TableViewRowAnimation::Bottom : ui::TableViewRowAnimation::Top);
    }
    tableView.endUpdates();
    // Recorded even if the section has no rows: it counts as open, and the next opening has to
    // close it.
    sections.previousOpened = section;
}

}  // namespace parlivo
