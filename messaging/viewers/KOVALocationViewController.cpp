/*
 * Shows a given place on a map, or lets the user pick one by moving the map under its centre.
 * Without a point, viewDidLoad turns on pick mode: the first user location sets
 * updateUserLocation_, and from then on each region change clears the old pins and looks up the
 * address of the new centre. A found address becomes locationPoint_, gets a pin and enables the
 * send button, which passes the point to the delegate. With a given point the flag stays false,
 * and moving the map changes nothing.
 */
#include "messaging/viewers/KOVALocationViewController.h"

#include "messaging/custom/KOVALocationPoint.h"
#include "messaging/viewers/KOVALocationViewControllerDelegate.h"
#include "platform/core/TextOccurrences.h"
#include "platform/social/MapAnnotation.h"
#include "platform/social/MapAnnotationView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace parlivo {

namespace {

// The map shows about a kilometre around its centre.
constexpr CoordinateSpan kSpan{0.01, 0.01};
constexpr const char* kReusePin = "reusePin";

}  // namespace

std::shared_ptr<KOVALocationViewController> KOVALocationViewController::initWithLocationPoint(
    std::shared_ptr<KOVALocationPoint> locationPoint) {
    auto screen = std::make_shared<KOVALocationViewController>();
    screen->locationPoint_ = std::move(locationPoint);
    return screen;
}

void KOVALocationViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("位置");
    mapView_ = ui::make<MapView>(view()->bounds());
    mapView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    view()->addSubview(mapView_);
    // Set before a pin is added or the region moves, because the delegate supplies the pin's view
    // and opens its callout.
    mapView_->setDelegate(std::dynamic_pointer_cast<MapViewDelegate>(shared_from_this()));
    if (locationPoint_) {
        mapView_->addAnnotation(locationPoint_);
        mapView_->setRegion_animated({locationPoint_->coordinate(), kSpan}, true);
    } else {
        setUpPickMode();
    }
}

// Prepares the send button and location access. Each early return leaves the button disabled and
// the user's location off, so no lookup begins.
void KOVALocationViewController::setUpPickMode() {
    sendButton_ = ui::BarButtonItem::withBarButtonSystemItem_target_action(
        ui::BarButtonItem::SystemItem::Action, weak_from_this(), [this](ui::BarButtonItem&) { onSend(); });
    // Enabled only once a lookup has produced a point to send.
    sendButton_->setEnabled(false);
    navigationItem()->setRightBarButtonItem(sendButton_);
    locationPoint_ = std::make_shared<KOVALocationPoint>();
    if (!LocationManager::locationServicesEnabled()) {
        requests().toast("请打开地理位置服务");
        return;
    }
    // Every system the application runs on asks for the permission this way.
    locationManager_.requestAlwaysAuthorization();
    // Only the two refusals stop here. Any other status goes on, including one where the user has
    // not answered yet.
    const auto status = LocationManager::authorizationStatus();
    if (status == LocationAuthorizationStatus::Restricted || status == LocationAuthorizationStatus::Denied) {
        requests().toast("请在设置-隐私里允许程序使用地理位置服务");
        return;
    }
    // Starts the location updates on which the rest of pick mode depends.
    mapView_->setShowsUserLocation(true);
}

// ---- The map ----------------------------------------------------------------------------

void KOVALocationViewController::mapView_didUpdateUserLocation(MapView& mapView,
                                                               const MapUserLocation& userLocation) {
    // Raised before the region is set, so that the region callbacks this move causes already count
    // as picking and look up the user's own position.
    updateUserLocation_ = true;
    mapView.setRegion_animated({userLocation.coordinate(), kSpan}, false);
}

void KOVALocationViewController::mapView_regionWillChangeAnimated(MapView& mapView, bool animated) {
    (void)animated;
    // Pins of the previous centre go as soon as the map starts to move, before the lookup for the
    // new centre adds its own.
    if (updateUserLocation_) {
        mapView.removeAnnotations(mapView.annotations());
    }
}

void KOVALocationViewController::mapView_regionDidChangeAnimated(MapView& mapView, bool animated) {
    (void)animated;
    if (updateUserLocation_) {
        reverseGeoLocation(mapView.centerCoordinate());
    }
}

std::shared_ptr<MapAnnotationView> KOVALocationViewController::mapView_viewForAnnotation(
    MapView& mapView, const std::shared_ptr<MapAnnotation>& annotation) {
    (void)annotation;
    // A pin view no longer in use is taken back from the map first, and a new one is made only
    // when there is none.
    auto pin = mapView.dequeueReusableAnnotationViewWithIdentifier(kReusePin);
    if (!pin) {
        pin = ui::make<MapPinAnnotationView>(kReusePin);
    }
    pin->setCanShowCallout(true);
    return pin;
}

void KOVALocationViewController::mapView_didAddAnnotationViews(
    MapView& mapView, const std::vector<std::shared_ptr<MapAnnotationView>>& views) {
    (void)views;
    // Selecting the point opens its callout, so the address shows without a tap.
    mapView.selectAnnotation_animated(locationPoint_, true);
    // The user's own marker is hidden, which leaves the chosen point as the visible mark. The map
    // may have no view for it yet, hence the check.
    if (const auto userView = mapView.viewForAnnotation(mapView.userLocation())) {
        userView->setHidden(true);
    }
}

// ---- The address of the centre ----------------------------------------------------------

void KOVALocationViewController::reverseGeoLocation(const Location& coordinate) {
    // An earlier lookup is dropped, so a late answer for an old centre does not replace the point
    // for the new one.
    if (geoCoder_.isGeocoding()) {
        geoCoder_.cancelGeocode();
    }
    // Until the new address arrives, locationPoint_ may still describe the previous centre, so it
    // must not be sent.
    sendButton_->setEnabled(false);
    geoCoder_.reverseGeocodeLocation(
        coordinate, requests().callback([this, coordinate](const std::vector<Placemark>& placemarks,
                                                           std::optional<GeocodeError> error) {
            if (error || placemarks.empty()) {
                // With no address there is no point, and the button stays disabled until a later
                // move of the map succeeds.
                locationPoint_.reset();
                return;
            }
            // Assigned before the pin is added, since mapView_didAddAnnotationViews selects
            // whatever locationPoint_ holds. The coordinate is the centre that was asked about,
            // not the placemark's own.
            locationPoint_ =
                std::make_shared<KOVALocationPoint>(coordinate, nameForPlaceMark(placemarks.back()));
            mapView_->addAnnotation(locationPoint_);
            sendButton_->setEnabled(true);
        }));
}

std::string KOVALocationViewController::nameForPlaceMark(const Placemark& placemark) {
    std::string name = placemark.addressString(true);
    // The pair "\r\n" is replaced first, so "A\r\nB" becomes "A B"; with the single characters
    // first it would get two spaces.
    for (const char* lineBreak : {"\r\n", "\n", "\r"}) {
        name = text::replacingOccurrences(name, lineBreak, " ");
    }
    // U+200E is the invisible left-to-right mark; it is removed, not turned into a space.
    return text::replacingOccurrences(name, "\u200E", "");
}

// ---- Sending ----------------------------------------------------------------------------

void KOVALocationViewController::onSend() {
    // The delegate is held weakly and may be gone; the screen is popped in either case.
    if (const auto listener = delegate_.lock()) {
        listener->onSendLocation(locationPoint_);
    }
    if (const auto navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
    }
}

}  // namespace parlivo
