#pragma once

#include <memory>
#include <vector>

#include "messaging/whiteboard/KOVACADisplayLinkHolder.h"
#include "platform/ui/View.h"

namespace parlivo {

namespace ui {
class ShapeLayer;
}

// One board of the shared whiteboard: freehand lines stroked as one path, rebuilt at most
// every third frame and only after a change. Changes may come from any thread; they are applied
// on the main thread in the order they came, and dropped once the board has gone.
class KOVAWhiteboardDrawView : public ui::View, public KOVACADisplayLinkHolderDelegate {
  public:
    using Line = std::vector<ui::Point>;

    explicit KOVAWhiteboardDrawView(const ui::Rect& frame) : View(frame) {}
    ~KOVAWhiteboardDrawView() override;
    std::string kindName() const override { return "KOVAWhiteboardDrawView"; }

    void setLineColor(const ui::Color& color);

    void addPoints_isNewLine(std::vector<ui::Point> points, bool isNewLine);
    void deleteLastLine();
    void deleteAllLines();
    void clear() { deleteAllLines(); }

    // The main-thread steps behind the three above.
    void addPoints_toLines_isNewLine(std::vector<ui::Point> points, std::vector<Line>& lines, bool isNewLine);
    void deleteLastLine(std::vector<Line>& lines);
    void deleteAllLines(std::vector<Line>& lines);

    void onDisplayLinkFire_duration_displayLink(KOVACADisplayLinkHolder& holder, double duration,
                                                ui::DisplayLink& displayLink) override;

    const std::vector<Line>& myLines() const { return myLines_; }
    ui::ShapeLayer& shapeLayer() const { return *shapeLayer_; }
    const std::shared_ptr<KOVACADisplayLinkHolder>& displayLinkHolder() const { return displayLinkHolder_; }

    void setFrame(const ui::Rect& frame) override;

  protected:
    void setUp() override;

  private:
    // Runs `change` on myLines on the main thread while the board lives, then marks a redraw.
    void changeLinesOnMain(std::function<void(KOVAWhiteboardDrawView&, std::vector<Line>&)> change);

    std::vector<Line> myLines_;
    bool shouldDraw_ = false;
    std::shared_ptr<ui::ShapeLayer> shapeLayer_;
    std::shared_ptr<KOVACADisplayLinkHolder> displayLinkHolder_;
};

}  // namespace parlivo
