#pragma once

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/ui/IndexPath.h"

namespace parlivo::ui {

// One batch of changes to a list of sections (a table's rows, a collection's items), as the
// list was told of them: deleted and reloaded places are counted before the batch, inserted
// places after it (deletions apply first). The list checks the data source's new counts
// against its old ones with it, then moves what it keeps (cells, selection) to their new
// places.
class ListUpdate {
  public:
    void deleteSections(const std::vector<int>& sections);
    void insertSections(const std::vector<int>& sections);
    // A reloaded section keeps its place; its items are all new (any count).
    void reloadSections(const std::vector<int>& sections);
    void deleteItems(const std::vector<IndexPath>& indexPaths);
    void insertItems(const std::vector<IndexPath>& indexPaths);
    // A reloaded item keeps its place but is shown anew.
    void reloadItems(const std::vector<IndexPath>& indexPaths);
    bool isEmpty() const;

    // Throws std::logic_error, as the platform raised, when a change names a place that does
    // not exist or when a count after the batch is not the count before it plus the
    // insertions minus the deletions. `oldCounts`/`newCounts` hold each section's number of
    // items; `noun` is "row" or "item" for the message.
    void validate(const std::vector<int>& oldCounts, const std::vector<int>& newCounts,
                  const char* noun) const;

    // Where an old section or item is after the batch; none when it was deleted.
    std::optional<int> newSection(int oldSection) const;
    std::optional<IndexPath> newIndexPath(const IndexPath& oldIndexPath) const;
    // Whether an old item is shown anew: reloaded itself or in a reloaded section.
    bool isReloaded(const IndexPath& oldIndexPath) const;
    // The new place of an old item that stays as it is (neither deleted nor reloaded).
    std::optional<IndexPath> keptIndexPath(const IndexPath& oldIndexPath) const;

    // The selection after the batch: the items kept, at their new places.
    std::set<IndexPath> keptSelection(const std::set<IndexPath>& selection) const;
    // The views on screen after the batch: those of kept items at their new places; the
    // others are passed to `drop`.
    template <class V, class Drop>
    std::map<IndexPath, V> keptViews(const std::map<IndexPath, V>& views, Drop drop) const {
        std::map<IndexPath, V> kept;
        for (const auto& [indexPath, view] : views) {
            if (const auto moved = keptIndexPath(indexPath)) {
                kept[*moved] = view;
            } else {
                drop(view);
            }
        }
        return kept;
    }

  private:
    std::set<int> deletedSections_;
    std::set<int> insertedSections_;
    std::set<int> reloadedSections_;
    std::set<IndexPath> deletedItems_;
    std::set<IndexPath> insertedItems_;
    std::set<IndexPath> reloadedItems_;
};

}  // namespace parlivo::ui
