#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace parlivo {

// Names of result columns to find in the rows of a query, with an identity no other list of
// names shares (a copy keeps it, as it keeps the names): a statement read again with the same
// list finds the columns' positions without comparing the names.
class SqliteColumnNames {
  public:
    SqliteColumnNames() = default;
    explicit SqliteColumnNames(std::vector<std::string> names);

    const std::vector<std::string>& names() const { return names_; }
    std::uint64_t identity() const { return identity_; }

  private:
    std::vector<std::string> names_;
    std::uint64_t identity_ = 0;  // 0: no names given
};

}  // namespace parlivo
