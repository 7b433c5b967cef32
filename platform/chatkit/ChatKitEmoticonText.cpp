/*
 * Replaces emoticon codes in a text with pictures in one pass from left to right. Text between
 * pictures is copied only when the next picture or the end is reached, so unknown codes are
 * carried along unchanged.
 */
#include "platform/chatkit/ChatKitEmoticonText.h"

#include <algorithm>
#include <string_view>

#include "platform/chatkit/ChatKitEmoticonPanel.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace parlivo {

namespace {

// The character a picture stands on in a text.
constexpr const char* kEmoticonTextPictureCharacter = "\uFFFC";

// The code is compared with its brackets. The result points into the panel's lasting list, or is
// null for an unknown code.
const ChatKitEmoticon* emoticonTextCoded(std::string_view code) {
    const auto& emoticons = ChatKitEmoticonPanel::defaultEmoticons();
    const auto found = std::find_if(emoticons.begin(), emoticons.end(),
                                    [&](const ChatKitEmoticon& emoticon) { return emoticon.text == code; });
    return found == emoticons.end() ? nullptr : &*found;
}

}  // namespace

void ChatKitEmoticonText::setText(ui::Label& label, const std::string& text) {
    ui::AttributedString shown;
    bool pictured = false;
    std::size_t copied = 0;  // the text before it is in `shown`
    std::size_t open = text.find('[');
    while (open != std::string::npos) {
        const std::size_t close = text.find(']', open + 1);
        if (close == std::string::npos) {
            break;
        }
        // A code starts at the last '[' before its ']': "[[微笑]" is a '[' and a picture.
        const std::size_t start = text.rfind('[', close);
        // Positions count bytes: in "a[微笑]b" the brackets are at 1 and 8, so the code is the 8
        // bytes from 1.
        const auto* emoticon = emoticonTextCoded(std::string_view(text).substr(start, close + 1 - start));
        if (emoticon) {
            const double side = label.font().lineHeight();
            ui::TextAttributes picture;
            picture.attachment = ui::TextAttachment{ui::Image::imageNamed(emoticon->imageName), {side, side}};
            shown.append(text.substr(copied, start - copied));
            shown.append(kEmoticonTextPictureCharacter, picture);
            // Moves only past a code that was replaced; an unknown one stays in the stretch still
            // to be copied.
            copied = close + 1;
            pictured = true;
        }
        open = text.find('[', close + 1);
    }
    if (!pictured) {
        label.setText(text);
        return;
    }
    shown.append(text.substr(copied));
    label.setAttributedText(std::move(shown));
}

}  // namespace parlivo
