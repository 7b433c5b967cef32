/*
 * Builds the "data" parts of fixture replies from plain book records: catalogueData() groups them
 * by category for the list, detailData() fills one book's details.
 */
#include "tests/support/CatalogueReplies.h"

namespace parlivo::testing {

Value catalogueData(const std::vector<CatalogueBook>& books) {
    Value categories = Value::array();
    for (const auto& book : books) {
        Value* category = nullptr;
        for (auto& existing : categories) {
            if (existing["category"] == book.category) {
                category = &existing;
            }
        }
        // Books "1l", "3l", "1l" give two elements, the first with two books. The pointer is set
        // again after push_back, which may move the elements.
        if (!category) {
            categories.push_back({{"category", book.category}, {"books", Value::array()}});
            category = &categories.back();
        }
        (*category)["books"].push_back(
            {{"bookName", book.name}, {"code", book.code}, {"cover", book.code + ".png"}});
    }
    return categories;
}

Value detailData(const CatalogueBook& book) {
    return {{"bookId", book.bookId}, {"code", book.code},
            {"bookName", book.name}, {"publishingHouseName", "人民教育出版社"},
            {"description", ""},     {"cover", book.code + ".png"},
            {"size", "1M"},          {"usableUnits", "Unit1"}};
}

}  // namespace parlivo::testing
