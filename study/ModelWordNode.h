#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "study/definitionList.h"

namespace parlivo {

// The dictionary entry of a new word, from the unit's word file.
struct ModelWordNode {
    std::optional<std::string> word;  // the word as marked on the page
    std::optional<std::string> entry;
    std::optional<std::string> frequency;          // "★" full and "☆" empty stars
    std::optional<std::string> pronunciationPath;  // full path of the recording
    std::vector<std::shared_ptr<definitionList>> definitions;
    std::vector<std::string> entry_examples;  // marked-up example sentences
    bool hasImage = false;
    std::optional<std::string> imagePath;  // full path of the picture, set when it exists
};

}  // namespace parlivo
