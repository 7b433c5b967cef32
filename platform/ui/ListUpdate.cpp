/*
 * Gathers one batch of list changes in six sets, checks it against the section counts before and
 * after, and translates old places into new ones. Section and row moves share one piece of
 * arithmetic, mapIndex, which newSection and newIndexPath feed with sorted lists taken from the
 * sets. keptIndexPath adds the reload test on top, and keptSelection applies it to a whole
 * selection. The mapping methods check no ranges themselves, so a batch that names a place that
 * does not exist is caught only by calling validate first.
 */
#include "platform/ui/ListUpdate.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Text.h"

namespace parlivo::ui {

namespace {

// Where `index` goes when the `deleted` indices (old numbering) leave and the `inserted`
// ones (new numbering) arrive; none when it is itself deleted.
std::optional<int> mapIndex(int index, const std::vector<int>& deleted, const std::vector<int>& inserted) {
    // Both the search here and the lower_bound below need `deleted` in ascending order.
    if (std::binary_search(deleted.begin(), deleted.end(), index)) {
        return std::nullopt;
    }
    // Closes the gaps: the index drops by the number of deleted indices below it.
    int mapped =
        index - static_cast<int>(std::lower_bound(deleted.begin(), deleted.end(), index) - deleted.begin());
    // Slots must come in ascending order, because each one is compared with an index already
    // pushed along by the slots before it. Old index 3 with 1 deleted and 0 and 2 inserted: it
    // drops to 2, slot 0 moves it to 3, and slot 2 moves it to 4.
    for (const int slot : inserted) {
        if (slot <= mapped) {
            ++mapped;
        }
    }
    return mapped;
}

// The rows of `section` among `items`, in order.
std::vector<int> rowsIn(const std::set<IndexPath>& items, int section) {
    std::vector<int> rows;
    // Relies on index paths being ordered by section and then row, so a section's items are
    // adjacent and the rows come out ascending, as mapIndex needs.
    for (auto it = items.lower_bound({section, 0}); it != items.end() && it->section == section; ++it) {
        rows.push_back(it->row);
    }
    return rows;
}

[[noreturn]] void invalid(const std::string& message) {
    throw std::logic_error("Invalid update: " + message);
}

bool inRange(int index, std::size_t count) {
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

}  // namespace

// Repeated calls add up, and a section named twice counts once, which matters to the totals in
// validate. The other recording methods work the same way.
void ListUpdate::deleteSections(const std::vector<int>& sections) {
    deletedSections_.insert(sections.begin(), sections.end());
}

void ListUpdate::insertSections(const std::vector<int>& sections) {
    insertedSections_.insert(sections.begin(), sections.end());
}

void ListUpdate::reloadSections(const std::vector<int>& sections) {
    reloadedSections_.insert(sections.begin(), sections.end());
}

void ListUpdate::deleteItems(const std::vector<IndexPath>& indexPaths) {
    deletedItems_.insert(indexPaths.begin(), indexPaths.end());
}

void ListUpdate::insertItems(const std::vector<IndexPath>& indexPaths) {
    insertedItems_.insert(indexPaths.begin(), indexPaths.end());
}

void ListUpdate::reloadItems(const std::vector<IndexPath>& indexPaths) {
    reloadedItems_.insert(indexPaths.begin(), indexPaths.end());
}

bool ListUpdate::isEmpty() const {
    return deletedSections_.empty() && insertedSections_.empty() && reloadedSections_.empty() &&
           deletedItems_.empty() && insertedItems_.empty() && reloadedItems_.empty();
}

// Stops at the first problem found. Places are checked before totals, since the arithmetic and
// indexing further down depend on them being in range.
void ListUpdate::validate(const std::vector<int>& oldCounts, const std::vector<int>& newCounts,
                          const char* noun) const {
    for (const int section : deletedSections_) {
        if (!inRange(section, oldCounts.size())) {
            invalid(text::format(
                "attempt to delete section %d, but there are only %zu sections before the update", section,
                oldCounts.size()));
        }
    }
    for (const int section : reloadedSections_) {
        if (!inRange(section, oldCounts.size()) || deletedSections_.count(section)) {
            invalid(
                text::format("attempt to reload section %d, which does not exist or is deleted", section));
        }
    }
    for (const int section : insertedSections_) {
        if (!inRange(section, newCounts.size())) {
            invalid(
                text::format("attempt to insert section %d, but there are only %zu sections after the update",
                             section, newCounts.size()));
        }
    }
    for (const auto* removed : {&deletedItems_, &reloadedItems_}) {
        const char* verb = removed == &deletedItems_ ? "delete" : "reload";
        for (const IndexPath& path : *removed) {
            // The section test comes first so that oldCounts is not indexed with a section it
            // lacks.
            if (!inRange(path.section, oldCounts.size()) ||
                !inRange(path.row, static_cast<std::size_t>(oldCounts[path.section]))) {
                invalid(text::format(
                    "attempt to %s %s %d from section %d, which does not exist before the update", verb, noun,
                    path.row, path.section));
            }
        }
    }
    for (const IndexPath& path : reloadedItems_) {
        if (deletedItems_.count(path)) {
            invalid(text::format("attempt to delete and reload the same %s %d in section %d", noun, path.row,
                                 path.section));
        }
    }
    for (const IndexPath& path : insertedItems_) {
        if (!inRange(path.section, newCounts.size()) ||
            !inRange(path.row, static_cast<std::size_t>(newCounts[path.section]))) {
            invalid(
                text::format("attempt to insert %s %d into section %d, which does not exist after the update",
                             noun, path.row, path.section));
        }
    }
    // The deleted sections are distinct and known to exist by now, so this unsigned subtraction
    // cannot drop below zero.
    const std::size_t expectedSections =
        oldCounts.size() + insertedSections_.size() - deletedSections_.size();
    if (newCounts.size() != expectedSections) {
        invalid(text::format(
            "invalid number of sections. The number of sections after the update (%zu) must be "
            "equal to the number before the update (%zu), plus or minus the number of sections "
            "inserted or deleted (%zu inserted, %zu deleted).",
            newCounts.size(), oldCounts.size(), insertedSections_.size(), deletedSections_.size()));
    }
    // With the section total confirmed, the mapped index of a surviving section always falls
    // inside newCounts.
    for (int section = 0; section < static_cast<int>(oldCounts.size()); ++section) {
        const auto mapped = newSection(section);
        if (!mapped || reloadedSections_.count(section)) {
            continue;
        }
        // Insertions are looked up under the section's new number, deletions under its old one.
        // With old counts {3, 2}, section 0 deleted and a row inserted at section 0, row 2, old
        // section 1 becomes 0 and must now hold 2 + 1 - 0 = 3 rows.
        const int inserted = static_cast<int>(rowsIn(insertedItems_, *mapped).size());
        const int deleted = static_cast<int>(rowsIn(deletedItems_, section).size());
        const int expected = oldCounts[section] + inserted - deleted;
        if (newCounts[*mapped] != expected) {
            // The format adds the plural s itself, so `noun` is passed in the singular.
            invalid(text::format(
                "invalid number of %ss in section %d. The number of %ss in a section after the "
                "update (%d) must be equal to the number before the update (%d), plus or minus "
                "the number of %ss inserted or deleted (%d inserted, %d deleted).",
                noun, *mapped, noun, newCounts[*mapped], oldCounts[section], noun, inserted, deleted));
        }
    }
}

std::optional<int> ListUpdate::newSection(int oldSection) const {
    // Copied from sets to vectors because mapIndex subtracts iterators, which set iterators do not
    // allow; the ascending order carries over.
    const std::vector<int> deleted(deletedSections_.begin(), deletedSections_.end());
    const std::vector<int> inserted(insertedSections_.begin(), insertedSections_.end());
    return mapIndex(oldSection, deleted, inserted);
}

std::optional<IndexPath> ListUpdate::newIndexPath(const IndexPath& oldIndexPath) const {
    const auto section = newSection(oldIndexPath.section);
    if (!section) {
        return std::nullopt;
    }
    // Item changes are not applied inside a reloaded section: the row keeps its old number.
    if (reloadedSections_.count(oldIndexPath.section)) {
        return IndexPath{*section, oldIndexPath.row};
    }
    const auto row = mapIndex(oldIndexPath.row, rowsIn(deletedItems_, oldIndexPath.section),
                              rowsIn(insertedItems_, *section));
    if (!row) {
        return std::nullopt;
    }
    return IndexPath{*section, *row};
}

bool ListUpdate::isReloaded(const IndexPath& oldIndexPath) const {
    return reloadedSections_.count(oldIndexPath.section) > 0 || reloadedItems_.count(oldIndexPath) > 0;
}

std::optional<IndexPath> ListUpdate::keptIndexPath(const IndexPath& oldIndexPath) const {
    // The reload test is needed because newIndexPath still gives a place for reloaded items.
    return isReloaded(oldIndexPath) ? std::nullopt : newIndexPath(oldIndexPath);
}

std::set<IndexPath> ListUpdate::keptSelection(const std::set<IndexPath>& selection) const {
    std::set<IndexPath> kept;
    for (const IndexPath& indexPath : selection) {
        // Kept items never collide here, since different surviving places map to different new
        // ones.
        if (const auto moved = keptIndexPath(indexPath)) {
            kept.insert(*moved);
        }
    }
    return kept;
}

}  // namespace parlivo::ui
