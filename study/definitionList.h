#pragma once

#include <optional>
#include <string>
#include <vector>

namespace parlivo {

// One sense of a word entry: its part of speech and its definition with the inline tags
// "<br>", "<b>", "</b>", "<i>", "</i>".
struct definitionList {
    std::optional<std::string> imagePath;  // no entry has one
    std::string pos;
    std::string definition;
    // The texts of the bold and italic runs; present only when the entry gives at most one
    // part of speech (the tagged form).
    std::optional<std::vector<std::string>> arrTagB;
    std::optional<std::vector<std::string>> arrTagI;
};

}  // namespace parlivo
