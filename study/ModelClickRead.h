#pragma once

#include <optional>
#include <string>

namespace parlivo {

// A click-read area of a page: touching it plays the recording. Coordinates are in the page
// design space of the book description.
struct ModelClickRead {
    double startX = 0;
    double startY = 0;
    double width = 0;
    double height = 0;
    std::string cid;
    std::string text;  // the recording's file name, ".mp3" included
    bool visible = false;
    std::optional<std::string> filePath;  // the recording in the unit folder
};

}  // namespace parlivo
