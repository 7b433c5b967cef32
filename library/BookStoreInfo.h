#pragma once

#include <memory>
#include <vector>

#include "foundation/store/Model.h"
#include "library/ModelBookInfoOfOnline.h"
#include "platform/core/Value.h"

namespace parlivo {

// One category of the catalogue with its books in reply order. Never stored.
class BookStoreInfo final : public Model {
  public:
    using Books = std::vector<std::shared_ptr<ModelBookInfoOfOnline>>;

    // clang-format off
    PARLIVO_JSON_MODEL(BookStoreInfo,
        (NSString, category, setCategory))
    // clang-format on

    // A category from one element of the catalogue reply's "data": "category", and a book
    // for every dictionary of "books" with its "bookName", "code" and "cover". Values are
    // taken as they come (a missing or null key leaves its field none); never fails, and a
    // missing "books", or one that is not a list, gives no books.
    static std::shared_ptr<BookStoreInfo> initBookStoreInfoWithDictionary(const Value& dictionary);

    const Books& books() const { return books_; }
    Books& books() { return books_; }
    void setBooks(Books books) { books_ = std::move(books); }

  private:
    Books books_;
};

}  // namespace parlivo
