/*
 * Draws annotations over a region of latitude and longitude by giving each a view and placing it
 * from the region's centre and span. Changes of region, drags, additions, location updates and
 * layout all end in placeViews, which works out the positions afresh. annotations_ keeps the order
 * and views_ finds the view by the annotation's address, so the two must change together. Views of
 * removed annotations go to a pool from which the delegate can take them again. The user's own
 * annotation enters and leaves by the location updates and setShowsUserLocation instead of
 * removeAnnotations.
 */
#include "platform/social/MapView.h"

#include <algorithm>

#include "platform/core/Text.h"
#include "platform/core/WeakCallback.h"
#include "platform/social/LocationManager.h"
#include "platform/social/MapAnnotation.h"
#include "platform/social/MapAnnotationView.h"
#include "platform/ui/PanGestureRecognizer.h"

namespace parlivo {

namespace {

// Where a drag of `translation` points leaves the centre of a region shown in `size`: the
// content follows the finger, so a drag to the right shows what lies west.
Location draggedCenter(const CoordinateRegion& region, ui::Point translation, ui::Size size) {
    Location center = region.center;
    // A view without width or height has no scale to turn points into degrees, so that axis stays
    // put instead of dividing by zero.
    if (size.width > 0) {
        // With 360 degrees across 400 points, a drag of 100 to the right moves the centre 90
        // degrees west.
        center.longitude -= translation.x / size.width * region.span.longitudeDelta;
    }
    if (size.height > 0) {
        // Latitude grows upwards while y grows downwards, hence the plus: a drag down brings the
        // north into view.
        center.latitude += translation.y / size.height * region.span.latitudeDelta;
    }
    return center;
}

}  // namespace

MapView::MapView(const ui::Rect& frame) : View(frame), userLocation_(std::make_shared<MapUserLocation>()) {}

MapView::~MapView() = default;

void MapView::setUp() {
    View::setUp();
    setClipsToBounds(true);
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    // Hooked up here and not in the constructor, where weak_from_this() would still be empty.
    pan->addTarget(weak_from_this(), [this](ui::GestureRecognizer& recognizer) { dragged(recognizer); });
    addGestureRecognizer(pan);
}

void MapView::describe(ui::ViewDescription& description) const {
    View::describe(description);
    description.states.push_back(text::format("centre %g,%g span %g×%g", region_.center.latitude,
                                              region_.center.longitude, region_.span.latitudeDelta,
                                              region_.span.longitudeDelta));
}

// ---- Region -----------------------------------------------------------------------------

void MapView::setRegion_animated(const CoordinateRegion& region, bool animated) {
    // Told before region_ is assigned, so a delegate reading region() here still gets the old one.
    if (const auto watcher = delegate()) {
        watcher->mapView_regionWillChangeAnimated(*this, animated);
    }
    region_ = region;
    placeViews();
    auto didChange = [this, animated] {
        if (const auto watcher = delegate()) {
            watcher->mapView_regionDidChangeAnimated(*this, animated);
        }
    };
    // The views already stand in their new places by now; `animated` only puts off the second
    // notice.
    if (animated) {
        asyncOnMain(weak_from_this(), didChange);
    } else {
        didChange();
    }
}

ui::Point MapView::convertCoordinate_toPointToView(const Location& coordinate, const ui::View* view) const {
    const ui::Size size = bounds().size;
    const CoordinateSpan& span = region_.span;
    // An axis with no span puts every place on the view's middle. Otherwise the offset is the
    // share of the span times the size: in a 360×180 view of the whole earth centred on 0,0,
    // longitude 90 gives x = 180 + 90 = 270 and latitude 45 gives y = 90 - 45 = 45.
    const double x = span.longitudeDelta > 0 ? (coordinate.longitude - region_.center.longitude) /
                                                   span.longitudeDelta * size.width
                                             : 0;
    const double y = span.latitudeDelta > 0
                         ? (region_.center.latitude - coordinate.latitude) / span.latitudeDelta * size.height
                         : 0;
    return convertPoint_toView(
        {bounds().origin.x + size.width / 2 + x, bounds().origin.y + size.height / 2 + y}, view);
}

void MapView::dragged(ui::GestureRecognizer& recognizer) {
    auto& pan = static_cast<ui::PanGestureRecognizer&>(recognizer);
    const auto watcher = delegate();
    switch (pan.state()) {
        case ui::GestureRecognizer::State::Began:
            if (watcher) {
                watcher->mapView_regionWillChangeAnimated(*this, false);
            }
            // The first event may already carry a movement, so it is applied like the later ones.
            [[fallthrough]];
        case ui::GestureRecognizer::State::Changed:
            region_.center = draggedCenter(region_, pan.translationInView(this), bounds().size);
            // Each event must bring only the movement since the last. Without the reset, a finger
            // at 10 and then at 20 points would move the map by 30.
            pan.setTranslation_inView({}, this);
            placeViews();
            break;
        // A cancelled drag keeps the region it has reached, and the delegate hears the same notice
        // as for a finished one.
        case ui::GestureRecognizer::State::Ended:
        case ui::GestureRecognizer::State::Cancelled:
            if (watcher) {
                watcher->mapView_regionDidChangeAnimated(*this, false);
            }
            break;
        default:
            break;
    }
}

// ---- Annotations ------------------------------------------------------------------------

void MapView::addAnnotation(const std::shared_ptr<MapAnnotation>& annotation) {
    addAnnotationsWithViews({annotation});
}

void MapView::addAnnotationsWithViews(const std::vector<std::shared_ptr<MapAnnotation>>& annotations) {
    std::vector<std::shared_ptr<MapAnnotationView>> added;
    for (const auto& annotation : annotations) {
        // An annotation listed twice gets one view, as the first pass has already put it in
        // annotations_ when the second checks.
        if (!annotation || isOnMap(annotation)) {
            continue;
        }
        annotations_.push_back(annotation);
        auto view = makeView(annotation);
        // The raw pointer serves as key because annotations_ holds the annotation for as long as
        // the entry stays.
        views_[annotation.get()] = view;
        addSubview(view);
        added.push_back(std::move(view));
    }
    // Placed before the delegate is told, so the views it receives already stand on their places.
    placeViews();
    if (const auto watcher = delegate(); watcher && !added.empty()) {
        watcher->mapView_didAddAnnotationViews(*this, added);
    }
}

std::shared_ptr<MapAnnotationView> MapView::makeView(const std::shared_ptr<MapAnnotation>& annotation) {
    std::shared_ptr<MapAnnotationView> view;
    if (const auto watcher = delegate()) {
        view = watcher->mapView_viewForAnnotation(*this, annotation);
    }
    if (!view) {
        // The user's annotation is told apart by identity: it gets the dot, others the pin. The
        // empty identifier is the one these views are pooled under.
        view = annotation == userLocation_ ? ui::make<MapAnnotationView>(std::string())
                                           : ui::make<MapPinAnnotationView>(std::string());
    }
    // Set on the delegate's views too, since a reused one may still point to the annotation it
    // marked before.
    view->setAnnotation(annotation);
    return view;
}

void MapView::removeAnnotation(const std::shared_ptr<MapAnnotation>& annotation) {
    removeAnnotations({annotation});
}

void MapView::removeAnnotations(std::vector<std::shared_ptr<MapAnnotation>> annotations) {
    for (const auto& annotation : annotations) {
        if (!annotation || annotation == userLocation_ || !isOnMap(annotation)) {
            continue;
        }
        std::erase(annotations_, annotation);
        const auto found = views_.find(annotation.get());
        // Held in its own pointer, as erasing the entry drops the map's hold on the view before it
        // is pooled.
        auto view = found->second;
        views_.erase(found);
        view->removeFromSuperview();
        reusePool_.enqueue(view->reuseIdentifier(), view);
    }
}

std::shared_ptr<MapAnnotationView> MapView::viewForAnnotation(
    const std::shared_ptr<MapAnnotation>& annotation) const {
    // No null key is stored, so a null annotation simply finds nothing; selectAnnotation_animated
    // relies on this when the earlier selection has expired.
    const auto found = views_.find(annotation.get());
    return found == views_.end() ? nullptr : found->second;
}

std::shared_ptr<MapAnnotationView> MapView::dequeueReusableAnnotationViewWithIdentifier(
    const std::string& identifier) {
    return reusePool_.dequeue(identifier);
}

void MapView::selectAnnotation_animated(const std::shared_ptr<MapAnnotation>& annotation, bool animated) {
    (void)animated;
    const auto view = viewForAnnotation(annotation);
    if (!view) {
        return;
    }
    // Selecting the same annotation again skips this and leaves its view selected.
    if (const auto before = viewForAnnotation(selected_.lock()); before && before != view) {
        before->setSelected(false);
    }
    selected_ = annotation;
    view->setSelected(true);
}

std::vector<std::shared_ptr<MapAnnotation>> MapView::selectedAnnotations() const {
    const auto selected = selected_.lock();
    // removeAnnotations leaves selected_ as it is, so an annotation that someone else still holds
    // may be locked here although it is off the map.
    if (selected && isOnMap(selected)) {
        return {selected};
    }
    return {};
}

bool MapView::isOnMap(const std::shared_ptr<MapAnnotation>& annotation) const {
    return std::find(annotations_.begin(), annotations_.end(), annotation) != annotations_.end();
}

// ---- The user's location ----------------------------------------------------------------

void MapView::setShowsUserLocation(bool shows) {
    // Turning it on twice must not add a second receiver, or one update would reach the map twice.
    if (shows == showsUserLocation_) {
        return;
    }
    showsUserLocation_ = shows;
    if (shows) {
        LocationManager::addUpdateReceiver(
            weak_from_this(), [this](const Location& location) { userLocationUpdated(location); });
        return;
    }
    LocationManager::removeUpdateReceiver(this);
    if (const auto view = viewForAnnotation(userLocation_)) {
        view->removeFromSuperview();
        // The user's view is dropped instead of going to the reuse pool, so showing the location
        // again makes or asks for a new one.
        views_.erase(userLocation_.get());
    }
    std::erase(annotations_, std::static_pointer_cast<MapAnnotation>(userLocation_));
}

void MapView::userLocationUpdated(const Location& location) {
    // Set first, because placing the view below reads the coordinate from the annotation.
    userLocation_->setLocation(location);
    if (isOnMap(userLocation_)) {
        placeViews();
    } else {
        addAnnotationsWithViews({userLocation_});
    }
    if (const auto watcher = delegate()) {
        watcher->mapView_didUpdateUserLocation(*this, *userLocation_);
    }
}

// ---- Layout -----------------------------------------------------------------------------

void MapView::layoutSubviews() {
    View::layoutSubviews();
    // Positions depend on the bounds, so a new size needs them worked out again even when the
    // region is the same.
    placeViews();
}

void MapView::placeViews() {
    for (const auto& annotation : annotations_) {
        // Needs a view for each annotation listed, as at() throws for a missing key.
        views_.at(annotation.get())->standOn(convertCoordinate_toPointToView(annotation->coordinate(), this));
    }
}

}  // namespace parlivo
