#pragma once

#include <string>

namespace parlivo {

// An item of the input bar's "more" panel; the chat screen acts on its tag.
struct ChatKitMediaItem {
    int tag = 0;
    std::string normalImage;
    std::string selectedImage;
    std::string title;

    static ChatKitMediaItem item_normalImage_selectedImage_title(int tag, std::string normalImage,
                                                                 std::string selectedImage,
                                                                 std::string title) {
        return ChatKitMediaItem{tag, std::move(normalImage), std::move(selectedImage), std::move(title)};
    }
};

}  // namespace parlivo
