/*
 * Shows an annotation as a small view with a callout label above it. The setters for the
 * annotation, the callout permission and the selection store their value and then run
 * updateCallout, which alone decides whether the label shows and where. setUp creates that label,
 * so it must run before those setters. The pin differs in its size and in which of its points
 * stands on the place.
 */
#include "platform/social/MapAnnotationView.h"

#include "platform/social/MapAnnotation.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace parlivo {

namespace {

constexpr double kDotSize = 16;
constexpr double kPinWidth = 16;
constexpr double kPinHeight = 32;
// Room around the callout's text, and between the callout and the view under it.
constexpr double kCalloutPadding = 8;
constexpr double kCalloutGap = 4;

}  // namespace

MapAnnotationView::MapAnnotationView(std::string reuseIdentifier)
    : View({0, 0, kDotSize, kDotSize}), reuseIdentifier_(std::move(reuseIdentifier)) {}

void MapAnnotationView::setUp() {
    View::setUp();
    callout_ = ui::Label::create();
    callout_->setFont(ui::Font::systemFontOfSize(14));
    callout_->setTextAlignment(ui::TextAlignment::Center);
    callout_->setBackgroundColor(ui::Color::whiteColor());
    callout_->setAccessibilityIdentifier("callout");
    callout_->setHidden(true);
    addSubview(callout_);
}

void MapAnnotationView::setAnnotation(const std::shared_ptr<MapAnnotation>& annotation) {
    annotation_ = annotation;
    updateCallout();
}

void MapAnnotationView::setCanShowCallout(bool shows) {
    canShowCallout_ = shows;
    updateCallout();
}

void MapAnnotationView::setSelected(bool selected) {
    selected_ = selected;
    updateCallout();
}

void MapAnnotationView::standOn(ui::Point place) {
    setCenter(place);
}

void MapAnnotationView::prepareForReuse() {
    setSelected(false);
}

void MapAnnotationView::updateCallout() {
    // The annotation is held weakly; once it is gone the title counts as empty and the callout
    // hides.
    const auto annotation = annotation_.lock();
    const std::string title = annotation ? annotation->title() : std::string();
    const bool shown = selected_ && canShowCallout_ && !title.empty();
    callout_->setHidden(!shown);
    if (!shown) {
        return;
    }
    callout_->setText(title);
    const ui::Size text = callout_->sizeThatFits({});
    const ui::Size size{text.width + 2 * kCalloutPadding, text.height + kCalloutPadding};
    const double width = bounds().size.width;
    // The frame is in this view's coordinates, centred on its width and ending above its top edge.
    // For a 40×17 text over a 16-wide dot the size is 56×25, x is (16 - 56) / 2 = -20 and y is -25
    // - 4 = -29.
    callout_->setFrame({(width - size.width) / 2, -size.height - kCalloutGap, size.width, size.height});
}

void MapPinAnnotationView::setUp() {
    MapAnnotationView::setUp();
    setFrame({0, 0, kPinWidth, kPinHeight});
}

void MapPinAnnotationView::standOn(ui::Point place) {
    // The centre is raised by half the height to bring the bottom edge onto the place: for y 100
    // it is 84, and the pin spans 68 to 100.
    setCenter({place.x, place.y - kPinHeight / 2});
}

}  // namespace parlivo
