#pragma once

#include <memory>
#include <optional>
#include <string>

#include "study/ModelWordNode.h"

namespace parlivo {

// A new word marked on a page (coordinates in the page design space) with its entry.
struct ModelWord {
    std::optional<std::string> cid;
    std::optional<std::string> version;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::optional<std::string> text;  // the word, which also names its files
    // None when the word file is missing or unreadable.
    std::shared_ptr<ModelWordNode> modelWordNode;
};

}  // namespace parlivo
