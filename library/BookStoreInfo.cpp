/*
 * Builds a catalogue category and its books from one parsed reply element. Malformed parts are
 * passed over, so the caller gets a category object even for a value that is not a dictionary.
 */
#include "library/BookStoreInfo.h"

namespace parlivo {

namespace {

// The key's value as the field takes it; a missing key leaves the field none.
void copyKey(JsonMappable& model, const Value& dictionary, const char* key) {
    if (const auto found = dictionary.find(key); found != dictionary.end()) {
        // The reply's key doubles as the field name, so the two must match.
        model.setValueForKey(key, *found);
    }
}

}  // namespace

std::shared_ptr<BookStoreInfo> BookStoreInfo::initBookStoreInfoWithDictionary(const Value& dictionary) {
    auto category = std::make_shared<BookStoreInfo>();
    if (!dictionary.is_object()) {
        return category;
    }
    copyKey(*category, dictionary, "category");
    const auto books = dictionary.find("books");
    if (books == dictionary.end() || !books->is_array()) {
        return category;
    }
    for (const auto& element : *books) {
        if (!element.is_object()) {
            // Skipped elements leave no gap: a dictionary, a number and a dictionary give two
            // books.
            continue;
        }
        auto book = std::make_shared<ModelBookInfoOfOnline>();
        copyKey(*book, element, "bookName");
        copyKey(*book, element, "code");
        copyKey(*book, element, "cover");
        category->books_.push_back(std::move(book));
    }
    return category;
}

}  // namespace parlivo
