// The table's section index: read with the data, kept over the visible rows, and the scroll
// to the section a pressed entry leads to.
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewIndex.h"

namespace parlivo::ui {

// The colour is stored even while there is no index, so that readSectionIndex can give it to one
// made later.
void TableView::setSectionIndexBackgroundColor(const Color& color) {
    sectionIndexBackgroundColor_ = color;
    if (sectionIndex_) {
        sectionIndex_->setBackgroundColor(color);
    }
}

void TableView::readSectionIndex() {
    const auto source = dataSource();
    auto titles = source ? source->sectionIndexTitlesForTableView(*this) : std::vector<std::string>();
    // Having no data source counts as having no titles: an index left from an earlier read is
    // taken down.
    if (titles.empty()) {
        if (sectionIndex_) {
            sectionIndex_->removeFromSuperview();
            sectionIndex_.reset();
        }
        return;
    }
    // One index view serves all later reads; only its entries are rebuilt by setTitles.
    if (!sectionIndex_) {
        sectionIndex_ = make<TableViewIndex>();
        sectionIndex_->setBackgroundColor(sectionIndexBackgroundColor_);
        addSubview(sectionIndex_);
    }
    // The table holds the index, whose buttons hold this callback. A strong pointer here would
    // close that circle and keep the table alive.
    sectionIndex_->setTitles(std::move(titles), [weakTable = std::weak_ptr<TableView>(sharedAs<TableView>())](
                                                    const std::string& title, int index) {
        if (const auto table = weakTable.lock()) {
            table->sectionIndexPressed(title, index);
        }
    });
}

void TableView::placeSectionIndex() {
    if (!sectionIndex_) {
        return;
    }
    const Rect visible = bounds();
    // Placed from the edges of the bounds, not from 0: bounds 320 wide starting at y 200 put the
    // index at x 305, y 200.
    sectionIndex_->setFrame({visible.maxX() - TableViewIndex::kWidth, visible.minY(), TableViewIndex::kWidth,
                             visible.size.height});
    bringSubviewToFront(sectionIndex_.get());
}

void TableView::sectionIndexPressed(const std::string& title, int index) {
    const auto source = dataSource();
    if (!source) {
        return;
    }
    const int section = source->tableView_sectionForSectionIndexTitle_atIndex(*this, title, index);
    // The section comes from the data source, so an answer such as -1 or one past the last section
    // leaves the table where it is.
    if (section < 0 || section >= numberOfSections()) {
        return;
    }
    scrollToRect(rectForSection(section), ListScrollAxis::Vertical, ListScrollPlacement::Start, false);
}

}  // namespace parlivo::ui
