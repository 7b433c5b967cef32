#pragma once

#include <compare>
#include <iosfwd>
#include <string>

namespace parlivo::ui {

// A row of a table's section, or an item of a collection's section. Ordered by section, then
// row, as the tables list them.
struct IndexPath {
    int section = 0;
    int row = 0;

    // The row, read as a collection's item.
    int item() const { return row; }

    static IndexPath indexPathForRow_inSection(int row, int section) { return {section, row}; }
    static IndexPath indexPathForItem_inSection(int item, int section) { return {section, item}; }

    auto operator<=>(const IndexPath&) const = default;
};

// "[section, row]", for logs and test failures.
std::string toString(const IndexPath& indexPath);
std::ostream& operator<<(std::ostream& stream, const IndexPath& indexPath);

}  // namespace parlivo::ui
