#pragma once

#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace parlivo::testing {

// A book of the fixture catalogue.
struct CatalogueBook {
    std::string category;  // "1l", "3l", "jh" …
    std::string code;
    std::string name;
    std::string bookId;
};

// The catalogue reply's "data": one element per category, in the order the categories first
// appear in `books`, each with its books in order.
Value catalogueData(const std::vector<CatalogueBook>& books);
// The detail reply's "data" of one book.
Value detailData(const CatalogueBook& book);

}  // namespace parlivo::testing
