#pragma once

#include <optional>
#include <string>

namespace parlivo {

// One item of a page menu: play audio or video, show a text, open the teaching guide or start
// a voice evaluation. A copy carries every field (voice evaluation takes one).
struct ModelContentMenuAction {
    std::string action;
    std::string file;
    std::string name;
    std::optional<std::string> text;
    std::optional<std::string> version;
    // The file to play or show; for a text item the text itself.
    std::optional<std::string> filePath;
    // Set for voice items only: the book code, the unit name and the voice folder.
    std::string bid;
    std::string moduleName;
    std::string fileName;
};

}  // namespace parlivo
