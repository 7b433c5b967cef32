#pragma once

#include <cstddef>
#include <string>

#include "fixtures/FixtureServer.h"

namespace parlivo::testing {

// The grammar and dictionary packages as the content server serves them (real zips from the
// package builders, with Range), at the addresses the main page asks for.
struct StudyPackages {
    static constexpr const char* kGrammarPath = "/api/v1/downloads/grammers";  // ?category=jh
    static constexpr const char* kDictPath = "/api/v1/downloads/dict";

    // A grammar package of a few files.
    static std::string grammarZip();
    // A dictionary package of that many word files of that many senses each.
    static std::string dictionaryZip(std::size_t words = 3, int senses = 2);
    // A file the dictionary package holds, relative to the dictionary folder.
    static std::string dictionaryWordFile(std::size_t index);
    static std::string grammarFile();

    // Serves both packages as files with Range.
    static void serve(FixtureServer& server, std::size_t dictionaryWords = 3);
};

}  // namespace parlivo::testing
