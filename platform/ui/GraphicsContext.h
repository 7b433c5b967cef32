#pragma once

#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Path.h"
#include "platform/ui/TextStyle.h"

namespace parlivo::ui {

// One recorded drawing operation, in the drawing view's own coordinates.
struct DrawOperation {
    enum class Kind { FillRect, StrokeRect, Line, FillPath, StrokePath, Text, Image };
    Kind kind = Kind::FillRect;
    Rect rect;                                      // FillRect, StrokeRect, Text, Image
    Point from;                                     // Line
    Point to;                                       // Line
    Path path;                                      // FillPath, StrokePath
    Color color;                                    // the fill colour, stroke colour or text colour used
    double lineWidth = 1;                           // stroking
    std::string text;                               // Text
    Font font;                                      // Text
    TextAlignment alignment = TextAlignment::Left;  // Text
    ImagePtr image;                                 // Image
    // The clip paths in force when the operation was drawn (all of them apply), outermost
    // first; none: the view's bounds.
    std::vector<Path> clip;
    // Drawn on a layer whose geometry is flipped: the y axis runs upwards on screen, so what
    // Core Graphics draws bottom-up (an image) shows upright.
    bool flipped = false;

    bool operator==(const DrawOperation&) const = default;
    // One line for snapshots, e.g. "fillRect {{0, 0}, {10, 1}} #FF0000", followed by
    // " clip <path>" per clip path and " flipped".
    std::string description() const;

  private:
    // The description of what is drawn, without the clip and the flip.
    std::string drawnDescription() const;
};

// What a view's drawRect draws into: the operations are recorded, in order, instead of
// being turned into pixels. The state (fill colour, stroke colour, line width) starts as
// black, black, 1 and can be saved and restored. Drawing text sets the fill colour to the
// text's colour, as the platform's text drawing left it. The clip paths belong to the state,
// so restoring it lifts the clips added since it was saved.
class GraphicsContext {
  public:
    GraphicsContext() = default;
    // The context of a view whose layer's geometry is flipped marks every operation so.
    explicit GraphicsContext(bool flipped) : flipped_(flipped) {}

    void saveState();
    // Restores the last saved state; nothing when none was saved.
    void restoreState();

    void setFillColor(const Color& color) { state_.fillColor = color; }
    void setStrokeColor(const Color& color) { state_.strokeColor = color; }
    void setLineWidth(double width) { state_.lineWidth = width; }
    // Clips what follows to the inside of the path, within any clip already in force.
    void clipToPath(const Path& path) { state_.clip.push_back(path); }
    const Color& fillColor() const { return state_.fillColor; }
    const Color& strokeColor() const { return state_.strokeColor; }
    double lineWidth() const { return state_.lineWidth; }

    void fillRect(const Rect& rect);
    void strokeRect(const Rect& rect);
    void strokeLine(Point from, Point to);
    void fillPath(const Path& path);
    void strokePath(const Path& path);
    // One line of text drawn in `rect`.
    void drawText(const std::string& text, const Rect& rect, const Font& font, const Color& color,
                  TextAlignment alignment = TextAlignment::Left);
    // Text drawn as the platform draws a string in a rectangle: broken into lines by `mode`
    // within the rectangle's width, the lines from its top, each placed by `alignment`, as
    // many as fit its height (the first always).
    void drawTextInRect(const std::string& text, const Rect& rect, const Font& font, const Color& color,
                        TextAlignment alignment, LineBreakMode mode);
    // Nothing for a null image.
    void drawImage(const ImagePtr& image, const Rect& rect);

    const std::vector<DrawOperation>& operations() const { return operations_; }

  private:
    struct State {
        Color fillColor;
        Color strokeColor;
        double lineWidth = 1;
        std::vector<Path> clip;
    };
    DrawOperation& record(DrawOperation::Kind kind);

    State state_;
    std::vector<State> saved_;
    std::vector<DrawOperation> operations_;
    bool flipped_ = false;
};

}  // namespace parlivo::ui
