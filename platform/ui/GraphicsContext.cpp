/*
 * Records drawing calls as a list of operations and turns each into a line of text. A drawing
 * method calls record, which copies the line width, clip paths and flip in force, then fills in
 * the fields its kind uses. Operations therefore keep the state of their own moment, and later
 * changes or a restoreState do not alter them. Text in a rectangle is first laid out, then
 * recorded line by line through drawText.
 */
#include "platform/ui/GraphicsContext.h"

#include "platform/ui/TextLayout.h"

namespace parlivo::ui {

std::string DrawOperation::description() const {
    std::string text = drawnDescription();
    for (const Path& path : clip) {
        text += " clip " + path.description();
    }
    return flipped ? text + " flipped" : text;
}

std::string DrawOperation::drawnDescription() const {
    // Shared by the three stroking kinds, giving for example " #FF0000 w2"; fills leave the width
    // out of their text.
    const std::string stroke = " " + color.hexString() + " w" + numberText(lineWidth);
    switch (kind) {
        case Kind::FillRect:
            return "fillRect " + toString(rect) + " " + color.hexString();
        case Kind::StrokeRect:
            return "strokeRect " + toString(rect) + stroke;
        case Kind::Line:
            return "line " + toString(from) + " " + toString(to) + stroke;
        case Kind::FillPath:
            return "fillPath " + path.description() + " " + color.hexString();
        case Kind::StrokePath:
            return "strokePath " + path.description() + stroke;
        case Kind::Text:
            return "text \"" + text + "\" " + toString(rect) + " " + font.description() + " " +
                   color.hexString() + " " + toString(alignment);
        case Kind::Image:
            return "image " + (image ? image->description() : std::string("none")) + " " + toString(rect);
    }
    return {};
}

void GraphicsContext::saveState() {
    saved_.push_back(state_);
}

// Saved states form a stack, so nested pairs undo the innermost save first. Operations already
// recorded stay.
void GraphicsContext::restoreState() {
    if (!saved_.empty()) {
        state_ = saved_.back();
        saved_.pop_back();
    }
}

// The reference points into operations_, so it must be filled in before the next record, which may
// reallocate the vector. The line width is copied for fills too, so two fills that differ only in
// it compare unequal although their descriptions match.
DrawOperation& GraphicsContext::record(DrawOperation::Kind kind) {
    DrawOperation& operation = operations_.emplace_back();
    operation.kind = kind;
    operation.lineWidth = state_.lineWidth;
    operation.clip = state_.clip;
    operation.flipped = flipped_;
    return operation;
}

void GraphicsContext::fillRect(const Rect& rect) {
    auto& operation = record(DrawOperation::Kind::FillRect);
    operation.rect = rect;
    operation.color = state_.fillColor;
}

void GraphicsContext::strokeRect(const Rect& rect) {
    auto& operation = record(DrawOperation::Kind::StrokeRect);
    operation.rect = rect;
    operation.color = state_.strokeColor;
}

void GraphicsContext::strokeLine(Point from, Point to) {
    auto& operation = record(DrawOperation::Kind::Line);
    operation.from = from;
    operation.to = to;
    operation.color = state_.strokeColor;
}

void GraphicsContext::fillPath(const Path& path) {
    auto& operation = record(DrawOperation::Kind::FillPath);
    operation.path = path;
    operation.color = state_.fillColor;
}

void GraphicsContext::strokePath(const Path& path) {
    auto& operation = record(DrawOperation::Kind::StrokePath);
    operation.path = path;
    operation.color = state_.strokeColor;
}

void GraphicsContext::drawText(const std::string& text, const Rect& rect, const Font& font,
                               const Color& color, TextAlignment alignment) {
    auto& operation = record(DrawOperation::Kind::Text);
    operation.text = text;
    operation.rect = rect;
    operation.font = font;
    operation.color = color;
    operation.alignment = alignment;
    // Later fills use the text's colour until setFillColor or restoreState changes it.
    state_.fillColor = color;
}

void GraphicsContext::drawTextInRect(const std::string& text, const Rect& rect, const Font& font,
                                     const Color& color, TextAlignment alignment, LineBreakMode mode) {
    const auto layout = TextLayout::layout(text, font, rect.size, 0, mode);
    double y = rect.minY();
    for (const TextLine& line : layout.lines) {
        double x = rect.minX();
        if (alignment == TextAlignment::Center) {
            x += (rect.width() - line.width) / 2;
        } else if (alignment == TextAlignment::Right) {
            x += rect.width() - line.width;
        }
        // The recorded rectangle fits the line itself, not the whole text area, with the alignment
        // already applied to x.
        drawText(line.text, {x, y, line.width, line.height}, font, color, alignment);
        y += line.height;
    }
}

void GraphicsContext::drawImage(const ImagePtr& image, const Rect& rect) {
    if (!image) {
        return;
    }
    auto& operation = record(DrawOperation::Kind::Image);
    operation.image = image;
    operation.rect = rect;
}

}  // namespace parlivo::ui
