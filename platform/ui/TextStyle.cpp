/*
 * Gives the fixed snapshot words for text alignments and line break modes.
 */
#include "platform/ui/TextStyle.h"

namespace parlivo::ui {

const char* toString(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left:
            return "left";
        case TextAlignment::Center:
            return "center";
        case TextAlignment::Right:
            return "right";
        case TextAlignment::Justified:
            return "justified";
        case TextAlignment::Natural:
            return "natural";
    }
    // Reached only by a value that is no enumerator, such as one from a cast. Without a default
    // case, compilers can warn when a new enumerator is not handled.
    return "left";
}

const char* toString(LineBreakMode mode) {
    switch (mode) {
        case LineBreakMode::WordWrap:
            return "word";
        case LineBreakMode::CharWrap:
            return "char";
        case LineBreakMode::Clip:
            return "clip";
        case LineBreakMode::TruncateHead:
            return "head";
        case LineBreakMode::TruncateTail:
            return "tail";
        case LineBreakMode::TruncateMiddle:
            return "middle";
    }
    // The same fallback for modes, reading as WordWrap.
    return "word";
}

}  // namespace parlivo::ui
