// What the book benchmarks share: reading a book as the study screen does, and building a book
// of many pages into the current sandbox.
#pragma once

#include <cstddef>
#include <string>

namespace parlivo {

class BookStudyViewModel;

namespace bench {

// Follows every page of the book and reads its hot spots, menus, translations, grammar notes
// and new words; answers how many items it found.
std::size_t readEveryPage(BookStudyViewModel& model);

// Writes a book of `pages` content pages (two hot spots, a translation, a grammar note, a word
// and a menu on each) under the current sandbox's books folder. Needs the test fixtures.
void writeBuiltBook(const std::string& code, int pages);

}  // namespace bench
}  // namespace parlivo
