/*
 * Checks how a catalogue category is built from a reply: its books keep their order, entries that
 * are not objects are dropped, and absent values read as null.
 */
#include "library/BookStoreInfo.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {
namespace {

using CatalogueModelsTest = SandboxTest;

std::vector<std::string> codesOf(const BookStoreInfo& category) {
    std::vector<std::string> codes;
    for (const auto& book : category.books()) {
        // A book without a code stays in the list, so it gets a visible mark instead of vanishing
        // from the comparison.
        codes.push_back(book->isNull("code") ? "<none>" : book->code());
    }
    return codes;
}

TEST_F(CatalogueModelsTest, CategoryTakesItsBooksInReplyOrderAsTheyCome) {
    const auto category = BookStoreInfo::initBookStoreInfoWithDictionary(Value::parse(R"({"category": "3l",
        "books": [{"code": "7B", "bookName": "B", "cover": null}, "not a book", {"code": 12},
                  {"bookName": "no code"}, {"code": "7A", "bookName": "A", "cover": "http://c/a.png"}]})"));
    EXPECT_EQ(category->category(), "3l");
    // Five entries give four books: the bare text is dropped, the number 12 is read as "12", and
    // the book without a code keeps its place.
    EXPECT_EQ(codesOf(*category), (std::vector<std::string>{"7B", "12", "<none>", "7A"}));
    EXPECT_TRUE(category->books()[0]->isNull("cover"));
    EXPECT_EQ(category->books()[3]->cover(), "http://c/a.png");

    // An empty list, no list and a value of the wrong kind all give a category without books.
    for (const char* reply : {R"({"category": "jh", "books": []})", R"({"category": "jh"})",
                              R"({"category": "jh", "books": "none"})"}) {
        const auto empty = BookStoreInfo::initBookStoreInfoWithDictionary(Value::parse(reply));
        EXPECT_EQ(empty->category(), "jh") << reply;
        EXPECT_TRUE(empty->books().empty()) << reply;
    }
    EXPECT_TRUE(BookStoreInfo::initBookStoreInfoWithDictionary(Value::parse("{}"))->isNull("category"));
}

}  // namespace
}  // namespace parlivo::testing
