/*
 * Keeps the board's lines and redraws them as one path on a shape layer. The public edits wrap
 * their change in a function that changeLinesOnMain posts to the main thread, where it alters
 * myLines_ and raises shouldDraw_; the display link, on the same thread, rebuilds the path on a
 * later frame and lowers the flag. Lines and flag have no lock, so they must be touched on that
 * thread only. setUp creates the layer that setLineColor and the redraw use unchecked.
 */
#include "messaging/whiteboard/KOVAWhiteboardDrawView.h"

#include <utility>

#include "platform/core/WeakCallback.h"
#include "platform/ui/ShapeLayer.h"

namespace parlivo {

namespace {
// Changes that arrive between two reports share one redraw; at 60 frames a second that makes at
// most 20 redraws a second.
constexpr std::int64_t kFramesPerRedraw = 3;
constexpr double kLineWidth = 2;
}  // namespace

KOVAWhiteboardDrawView::~KOVAWhiteboardDrawView() {
    if (displayLinkHolder_) {
        displayLinkHolder_->stop();
    }
}

void KOVAWhiteboardDrawView::setUp() {
    View::setUp();
    // The board's picture is a shape layer as large as the board, cut at its edges.
    shapeLayer_ = ui::ShapeLayer::layer();
    shapeLayer_->setFrame(bounds());
    shapeLayer_->setStrokeColor(ui::Color::blackColor());
    // A clear fill leaves the strokes as lines; with a colour, the area a curve encloses would be
    // painted too.
    shapeLayer_->setFillColor(ui::Color::clearColor());
    shapeLayer_->setLineJoin("round");
    shapeLayer_->setLineCap("round");
    shapeLayer_->setLineWidth(kLineWidth);
    layer().addSublayer(shapeLayer_);
    setClipsToBounds(true);

    displayLinkHolder_ = std::make_shared<KOVACADisplayLinkHolder>();
    displayLinkHolder_->setFrameInterval(kFramesPerRedraw);
    displayLinkHolder_->startCADisplayLinkWithDelegate(sharedAs<KOVAWhiteboardDrawView>());
}

void KOVAWhiteboardDrawView::setFrame(const ui::Rect& frame) {
    View::setFrame(frame);
    // Before setUp there is no layer yet. A frame set that early reaches the view alone, and setUp
    // then sizes the layer from the bounds.
    if (shapeLayer_) {
        shapeLayer_->setFrame(bounds());
    }
}

void KOVAWhiteboardDrawView::setLineColor(const ui::Color& color) {
    shapeLayer_->setStrokeColor(color);
}

void KOVAWhiteboardDrawView::changeLinesOnMain(
    std::function<void(KOVAWhiteboardDrawView&, std::vector<Line>&)> change) {
    asyncOnMain(weak_from_this(), [this, change = std::move(change)] { change(*this, myLines_); });
}

void KOVAWhiteboardDrawView::addPoints_isNewLine(std::vector<ui::Point> points, bool isNewLine) {
    changeLinesOnMain([points = std::move(points), isNewLine](KOVAWhiteboardDrawView& view,
                                                              std::vector<Line>& lines) mutable {
        view.addPoints_toLines_isNewLine(std::move(points), lines, isNewLine);
    });
}

void KOVAWhiteboardDrawView::deleteLastLine() {
    changeLinesOnMain(
        [](KOVAWhiteboardDrawView& view, std::vector<Line>& lines) { view.deleteLastLine(lines); });
}

void KOVAWhiteboardDrawView::deleteAllLines() {
    changeLinesOnMain(
        [](KOVAWhiteboardDrawView& view, std::vector<Line>& lines) { view.deleteAllLines(lines); });
}

void KOVAWhiteboardDrawView::addPoints_toLines_isNewLine(std::vector<ui::Point> points,
                                                         std::vector<Line>& lines, bool isNewLine) {
    // A continuation with no line to continue, say after all lines were deleted, starts one:
    // back() on an empty vector is undefined.
    if (isNewLine || lines.empty()) {
        lines.push_back(std::move(points));
    } else {
        lines.back().insert(lines.back().end(), points.begin(), points.end());
    }
    shouldDraw_ = true;
}

void KOVAWhiteboardDrawView::deleteLastLine(std::vector<Line>& lines) {
    if (!lines.empty()) {
        lines.pop_back();
    }
    shouldDraw_ = true;
}

void KOVAWhiteboardDrawView::deleteAllLines(std::vector<Line>& lines) {
    lines.clear();
    shouldDraw_ = true;
}

void KOVAWhiteboardDrawView::onDisplayLinkFire_duration_displayLink(KOVACADisplayLinkHolder&, double,
                                                                    ui::DisplayLink&) {
    if (!shouldDraw_) {
        return;
    }
    ui::Path path;
    // The path is built anew from all lines, so a deleted line disappears without being erased. A
    // line of three points gives one moveTo and two lineTo, and the moveTo keeps it apart from the
    // line before.
    for (const Line& line : myLines_) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            // The board's points are single precision, as its path was.
            const ui::Point point{static_cast<float>(line[i].x), static_cast<float>(line[i].y)};
            if (i == 0) {
                path.moveTo(point);
            } else {
                path.lineTo(point);
            }
        }
    }
    shapeLayer_->setPath(std::move(path));
    shouldDraw_ = false;
}

}  // namespace parlivo
