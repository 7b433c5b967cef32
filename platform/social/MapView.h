#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/social/Location.h"
#include "platform/ui/ReusePool.h"
#include "platform/ui/View.h"

namespace parlivo {

class MapAnnotation;
class MapAnnotationView;
class MapUserLocation;
class MapView;
namespace ui {
class GestureRecognizer;
}

// How much of the earth a map shows, in degrees.
struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
};

struct CoordinateRegion {
    Location center;
    CoordinateSpan span;
};

// Told what a map shows and how it moves. Held weakly; every method is optional.
class MapViewDelegate {
  public:
    virtual ~MapViewDelegate() = default;
    // The view marking an annotation; null: the map's own (a pin, or a dot for the user).
    virtual std::shared_ptr<MapAnnotationView> mapView_viewForAnnotation(
        MapView& mapView, const std::shared_ptr<MapAnnotation>& annotation) {
        (void)mapView;
        (void)annotation;
        return nullptr;
    }
    // After the views of annotations just added are on the map.
    virtual void mapView_didAddAnnotationViews(MapView& mapView,
                                               const std::vector<std::shared_ptr<MapAnnotationView>>& views) {
        (void)mapView;
        (void)views;
    }
    virtual void mapView_regionWillChangeAnimated(MapView& mapView, bool animated) {
        (void)mapView;
        (void)animated;
    }
    virtual void mapView_regionDidChangeAnimated(MapView& mapView, bool animated) {
        (void)mapView;
        (void)animated;
    }
    virtual void mapView_didUpdateUserLocation(MapView& mapView, const MapUserLocation& userLocation) {
        (void)mapView;
        (void)userLocation;
    }
};

// A map: a region of the earth with annotations marked on it by their views. A finger's drag
// moves the region (the delegate hears it will change when the drag begins and that it did when
// it ends). With the user's location shown, the location updates of the device
// (LocationManager) move the user's annotation, which joins the annotations at the first one.
class MapView : public ui::View {
  public:
    explicit MapView(const ui::Rect& frame = {});
    ~MapView() override;
    std::string kindName() const override { return "MapView"; }
    // "centre LAT,LON span LAT×LON".
    void describe(ui::ViewDescription& description) const override;

    std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MapViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const CoordinateRegion& region() const { return region_; }
    // The delegate hears the region will change, then that it did: at once, or animated on
    // the next turn of the main loop.
    void setRegion_animated(const CoordinateRegion& region, bool animated);
    Location centerCoordinate() const { return region_.center; }
    // Where a place falls in `view`'s coordinates (null: the window).
    ui::Point convertCoordinate_toPointToView(const Location& coordinate, const ui::View* view) const;

    // The annotations on the map, in the order added (the user's among them once located).
    const std::vector<std::shared_ptr<MapAnnotation>>& annotations() const { return annotations_; }
    void addAnnotation(const std::shared_ptr<MapAnnotation>& annotation);
    // The user's annotation stays.
    void removeAnnotation(const std::shared_ptr<MapAnnotation>& annotation);
    // Taken as a copy, so `annotations()` itself may be passed.
    void removeAnnotations(std::vector<std::shared_ptr<MapAnnotation>> annotations);
    // The view marking an annotation on the map, or null.
    std::shared_ptr<MapAnnotationView> viewForAnnotation(
        const std::shared_ptr<MapAnnotation>& annotation) const;
    // A view that marked a removed annotation under this identifier, ready for another; null
    // when there is none.
    std::shared_ptr<MapAnnotationView> dequeueReusableAnnotationViewWithIdentifier(
        const std::string& identifier);
    // Selects an annotation on the map (its view shows its callout), deselecting the one before;
    // one that is not on the map is not selected.
    void selectAnnotation_animated(const std::shared_ptr<MapAnnotation>& annotation, bool animated);
    std::vector<std::shared_ptr<MapAnnotation>> selectedAnnotations() const;

    bool showsUserLocation() const { return showsUserLocation_; }
    void setShowsUserLocation(bool shows);
    const std::shared_ptr<MapUserLocation>& userLocation() const { return userLocation_; }

    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    void dragged(ui::GestureRecognizer& recognizer);
    void addAnnotationsWithViews(const std::vector<std::shared_ptr<MapAnnotation>>& annotations);
    std::shared_ptr<MapAnnotationView> makeView(const std::shared_ptr<MapAnnotation>& annotation);
    void userLocationUpdated(const Location& location);
    void placeViews();
    bool isOnMap(const std::shared_ptr<MapAnnotation>& annotation) const;

    std::weak_ptr<MapViewDelegate> delegate_;
    CoordinateRegion region_{{0, 0}, {180, 360}};
    std::vector<std::shared_ptr<MapAnnotation>> annotations_;
    std::map<const MapAnnotation*, std::shared_ptr<MapAnnotationView>> views_;
    std::weak_ptr<MapAnnotation> selected_;
    ui::ReusePool<MapAnnotationView> reusePool_;
    bool showsUserLocation_ = false;
    std::shared_ptr<MapUserLocation> userLocation_;
};

}  // namespace parlivo
