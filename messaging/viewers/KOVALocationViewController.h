#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "platform/social/Geocoder.h"
#include "platform/social/LocationManager.h"
#include "platform/social/MapView.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

class KOVALocationPoint;
class KOVALocationViewControllerDelegate;
namespace ui {
class BarButtonItem;
}

// A map showing a received place (view mode), or the place at the map's centre, which the user
// sends to the delegate once its address is known (pick mode): the map follows the user's
// location, and every move of it looks the new centre's address up again.
class KOVALocationViewController : public WithScreenRequests<ui::ViewController>, public MapViewDelegate {
  public:
    // Pick mode; the delegate is set afterwards.
    KOVALocationViewController() = default;
    // View mode: the point marked on the map.
    static std::shared_ptr<KOVALocationViewController> initWithLocationPoint(
        std::shared_ptr<KOVALocationPoint> locationPoint);

    void setDelegate(std::weak_ptr<KOVALocationViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    void viewDidLoad() override;

    std::shared_ptr<MapAnnotationView> mapView_viewForAnnotation(
        MapView& mapView, const std::shared_ptr<MapAnnotation>& annotation) override;
    void mapView_didAddAnnotationViews(MapView& mapView,
                                       const std::vector<std::shared_ptr<MapAnnotationView>>& views) override;
    void mapView_regionWillChangeAnimated(MapView& mapView, bool animated) override;
    void mapView_regionDidChangeAnimated(MapView& mapView, bool animated) override;
    void mapView_didUpdateUserLocation(MapView& mapView, const MapUserLocation& userLocation) override;

  private:
    void setUpPickMode();
    void reverseGeoLocation(const Location& coordinate);
    static std::string nameForPlaceMark(const Placemark& placemark);
    void onSend();

    bool updateUserLocation_ = false;
    std::shared_ptr<MapView> mapView_;
    std::weak_ptr<KOVALocationViewControllerDelegate> delegate_;
    std::shared_ptr<ui::BarButtonItem> sendButton_;
    LocationManager locationManager_;
    std::shared_ptr<KOVALocationPoint> locationPoint_;
    Geocoder geoCoder_;
};

}  // namespace parlivo
