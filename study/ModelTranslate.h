#pragma once

#include <string>

namespace parlivo {

// A translation or grammar-note area of a page, with its text. Coordinates are in the page
// design space; the layers put the on-screen origin of the page into sizeFitX / sizeFitY.
struct ModelTranslate {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::string cid;
    std::string text;  // the area's own text
    std::string version;
    std::string des;  // the translation or the grammar note
    double sizeFitX = 0;
    double sizeFitY = 0;
};

}  // namespace parlivo
