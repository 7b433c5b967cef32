#pragma once

namespace parlivo::ui {

// Horizontal placement of text lines. Natural reads as Left (the system's texts run left to
// right); Justified lays out as Left.
enum class TextAlignment { Left, Center, Right, Justified, Natural };

// What happens to text that does not fit: the wrapping modes break lines (at words, or at any
// character) and cut what is left; Clip cuts; the truncating modes put "…" at the head, the
// middle or the tail of the last line shown.
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

// "left", "center" …; "word", "char", "clip", "head", "tail", "middle": for snapshots.
const char* toString(TextAlignment alignment);
const char* toString(LineBreakMode mode);

}  // namespace parlivo::ui
