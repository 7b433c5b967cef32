#pragma once

#include <string>

namespace parlivo {

// An image message as the gallery shows it: its local thumbnail, the full picture's address
// and the name for the title.
struct KOVAGalleryItem {
    std::string thumbPath;
    std::string imageURL;
    std::string name;
};

}  // namespace parlivo
