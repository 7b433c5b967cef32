#pragma once

#include <string>

#include "tests/support/BookPackageBuilder.h"

namespace parlivo::testing {

// The small book kept in the repository's test data (testdata/books/<code>), written by
// write_sample_book from sampleBook(): a main cover, one cover, six content pages in two units
// of "MODULE 1", one append and the back cover, with click-read areas, translations, grammar
// notes, a block page, a menu with a two-role voice item, and new words.
inline constexpr const char* kSampleBookCode = "PL7A";

BookPackageBuilder sampleBook();
// The sample's folder in the repository.
std::string sampleBookRepositoryFolder();

}  // namespace parlivo::testing
