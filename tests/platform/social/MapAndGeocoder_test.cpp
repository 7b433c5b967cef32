// The location stand-ins: the map and its annotations, the device's location updates, and
// reverse geocoding with its answers held and cancelled.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "platform/social/Geocoder.h"
#include "platform/social/LocationManager.h"
#include "platform/social/MapAnnotation.h"
#include "platform/social/MapAnnotationView.h"
#include "platform/social/MapView.h"
#include "platform/social/Placemark.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Label.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class Place : public MapAnnotation {
  public:
    Place(Location coordinate, std::string title) : coordinate_(coordinate), title_(std::move(title)) {}
    Location coordinate() const override { return coordinate_; }
    std::string title() const override { return title_; }

  private:
    Location coordinate_;
    std::string title_;
};

// Writes down what the map tells, and marks places with pins kept for reuse.
class MapRecorder : public MapViewDelegate {
  public:
    std::shared_ptr<MapAnnotationView> mapView_viewForAnnotation(
        MapView& mapView, const std::shared_ptr<MapAnnotation>&) override {
        // A waiting pin is taken before a new one is made, and both calls must use the same
        // identifier, or a pin that left the map would not be found again. The test of reuse
        // compares the two pins by pointer and rests on this.
        auto pin = mapView.dequeueReusableAnnotationViewWithIdentifier("reusePin");
        if (!pin) {
            pin = ui::make<MapPinAnnotationView>("reusePin");
        }
        // Without this a selected pin would have no callout, and the tests look for the title in
        // it.
        pin->setCanShowCallout(true);
        return pin;
    }
    void mapView_didAddAnnotationViews(
        MapView&, const std::vector<std::shared_ptr<MapAnnotationView>>& views) override {
        events.push_back("added " + std::to_string(views.size()));
    }
    void mapView_regionWillChangeAnimated(MapView&, bool animated) override {
        events.push_back(animated ? "will change animated" : "will change");
    }
    void mapView_regionDidChangeAnimated(MapView&, bool animated) override {
        events.push_back(animated ? "did change animated" : "did change");
    }
    void mapView_didUpdateUserLocation(MapView&, const MapUserLocation& userLocation) override {
        // std::to_string writes six decimals, so 30.1 becomes "30.100000" and its first five
        // characters are "30.10". This fits the two-digit latitudes used here.
        events.push_back("user at " + std::to_string(userLocation.coordinate().latitude).substr(0, 5));
    }
    // Taking the events also empties the list, so each expectation covers only what came since the
    // one before.
    std::vector<std::string> taken() { return std::exchange(events, {}); }

    std::vector<std::string> events;
};

class MapViewTest : public testing::SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        root->addSubview(map);
        map->setDelegate(recorder);
        // One degree each way over 320 by 480 points makes a point 1/320 of a degree of longitude
        // and 1/480 of latitude. The positions expected in the tests follow from this.
        map->setRegion_animated({{30, 120}, {1, 1}}, false);
        // Drops the events of setting the first region, so that each test starts with an empty
        // record.
        recorder->taken();
    }

    std::shared_ptr<ui::View> root = ui::View::create({0, 0, 320, 480});
    std::shared_ptr<MapView> map = ui::make<MapView>(ui::Rect{0, 0, 320, 480});
    std::shared_ptr<MapRecorder> recorder = std::make_shared<MapRecorder>();
    // Members are initialised in the order they are declared, so the driver has to come after the
    // root it is built from.
    ui::Driver driver{root};
};

TEST_F(MapViewTest, RegionChangesAreToldAroundThemAndADragMovesTheMapWithTheFinger) {
    map->setRegion_animated({{31, 121}, {1, 1}}, false);
    EXPECT_THAT(recorder->taken(), ElementsAre("will change", "did change"));

    map->setRegion_animated({{30, 120}, {1, 1}}, true);
    // An animated change is announced at once, but its end is told only when the main loop runs;
    // without animation both come within the call.
    EXPECT_THAT(recorder->taken(), ElementsAre("will change animated"));
    MainLoop::main().runPending();
    EXPECT_THAT(recorder->taken(), ElementsAre("did change animated"));

    // 32 of 320 points is 0.1 degree of longitude and 48 of 480 is 0.1 of latitude. The content
    // follows the finger, so the centre goes the other way, from 30,120 to 29.9,119.9.
    driver.drag(map, {32, -48});  // right and up: what lies west and south comes into view
    EXPECT_THAT(recorder->taken(), ElementsAre("will change", "did change"));
    EXPECT_NEAR(map->centerCoordinate().latitude, 29.9, 1e-9);
    EXPECT_NEAR(map->centerCoordinate().longitude, 119.9, 1e-9);
    EXPECT_THAT(driver.snapshot(), HasSubstr("centre 29.9,119.9 span 1×1"));
}

TEST_F(MapViewTest, APinStandsOnItsPlaceAndIsHandedOutAgainOnceItsAnnotationLeaves) {
    const auto first = std::make_shared<Place>(Location{30.25, 119.75}, "西湖");
    map->addAnnotation(first);
    EXPECT_THAT(recorder->taken(), ElementsAre("added 1"));
    const auto pin = map->viewForAnnotation(first);
    ASSERT_TRUE(pin);
    // The map's middle is at (160, 240). A quarter of a degree west is 80 points to the left,
    // which gives x = 80, and a quarter north is 120 points up, which gives y = 120. The pin is
    // placed by the middle of its lower edge, not by its centre.
    EXPECT_EQ(pin->frame().origin.x + pin->frame().size.width / 2, 80);  // a quarter of the span west
    EXPECT_EQ(pin->frame().origin.y + pin->frame().size.height, 120);    // its tip a quarter north

    map->selectAnnotation_animated(first, true);
    EXPECT_TRUE(driver.exists("西湖"));
    // The place is removed while still selected, so its callout must go with it, and the pin must
    // be freed of its selection before it is used again.
    map->removeAnnotations(map->annotations());
    EXPECT_THAT(map->annotations(), IsEmpty());
    EXPECT_FALSE(driver.exists("西湖"));

    const auto second = std::make_shared<Place>(Location{30, 120}, "断桥");
    map->addAnnotation(second);
    // The same pin object comes back for the second place, which shows that removal put it up for
    // reuse.
    EXPECT_EQ(map->viewForAnnotation(second), pin);
    EXPECT_FALSE(pin->isSelected());  // no callout from its last place
    EXPECT_FALSE(driver.exists("断桥"));
    // An annotation that was never added can't be selected, even at the very coordinate of one
    // that was.
    map->selectAnnotation_animated(std::make_shared<Place>(Location{30, 120}, "别处"),
                                   true);  // not on the map
    EXPECT_THAT(map->selectedAnnotations(), IsEmpty());
    // The only pin is in use for the second place, so none is waiting under this identifier.
    EXPECT_FALSE(map->dequeueReusableAnnotationViewWithIdentifier("reusePin"));
}

TEST_F(MapViewTest, TheUserJoinsAtTheFirstUpdateTheDeviceAllowsAndStaysWhenAnnotationsAreCleared) {
    // Asking to show the user adds nothing yet; the annotation joins only with a location that is
    // delivered.
    map->setShowsUserLocation(true);
    LocationManager::sendLocation({30.1, 120});  // not allowed yet
    EXPECT_THAT(recorder->taken(), IsEmpty());

    LocationManager::setAuthorizationStatus(LocationAuthorizationStatus::AuthorizedWhenInUse);
    LocationManager::sendLocation({30.1, 120});
    LocationManager::sendLocation({30.2, 120});
    // The first allowed update adds the user's view before it tells the position. The second only
    // tells the new position, as the view is already there.
    EXPECT_THAT(recorder->taken(), ElementsAre("added 1", "user at 30.10", "user at 30.20"));
    // The list passed in includes the user's own annotation, which the map keeps all the same.
    map->removeAnnotations(map->annotations());
    ASSERT_EQ(map->annotations().size(), 1u);
    EXPECT_EQ(map->annotations().front(), map->userLocation());

    LocationManager::setLocationServicesEnabled(false);
    LocationManager::sendLocation({30.3, 120});
    // Switching the services back on doesn't bring the update at 30.3 after all: what was sent
    // meanwhile is lost.
    LocationManager::setLocationServicesEnabled(true);
    // This, unlike removeAnnotations, does take the user off the map, and the update at 30.4 then
    // goes untold although the device allows it.
    map->setShowsUserLocation(false);
    LocationManager::sendLocation({30.4, 120});
    EXPECT_THAT(recorder->taken(), IsEmpty());
    EXPECT_THAT(map->annotations(), IsEmpty());
}

class GeocoderTest : public testing::SandboxTest {
  protected:
    // Each answer as "title" or "error N", in the order they came.
    Geocoder::Completion recording() {
        // The error is looked at first, since the list of placemarks may be empty in that case.
        // The closure holds a bare pointer to the fixture, so it must not run once the test is
        // over.
        return [this](const std::vector<Placemark>& placemarks, std::optional<GeocodeError> error) {
            answers.push_back(error                ? "error " + std::to_string(static_cast<int>(*error))
                              : placemarks.empty() ? "none"
                                                   : placemarks.back().locality);
        };
    }
    std::vector<std::string> answers;
};

TEST_F(GeocoderTest, LookupsTakeTheAnswerSetWhenAskedAndHeldOnesCanArriveNewestFirst) {
    Geocoder first;
    Geocoder second;
    first.reverseGeocodeLocation({1, 1}, recording());  // nothing set yet
    // Each lookup keeps the answer that was set when it was made. The one at (30, 120) still
    // brings 杭州市 although the answer is changed before it arrives.
    Geocoder::setAnswer({{"浙江省", "杭州市", "西湖区"}});
    Geocoder::holdAnswers();
    first.reverseGeocodeLocation({30, 120}, recording());
    Geocoder::setAnswer({{"广东省", "深圳市", "南山区"}});
    second.reverseGeocodeLocation({22, 114}, recording());
    MainLoop::main().runPending();
    // The lookup at (1, 1) was made before the hold, so its error comes through while the other
    // two wait.
    EXPECT_THAT(answers, ElementsAre("error 8"));
    EXPECT_TRUE(second.isGeocoding());

    // The lookup at (22, 114) was made last, so its 深圳市 now overtakes 杭州市, as can happen with
    // answers from a network.
    Geocoder::releaseAnswers(Geocoder::Order::NewestFirst);
    MainLoop::main().runPending();
    EXPECT_THAT(answers, ElementsAre("error 8", "深圳市", "杭州市"));
    EXPECT_FALSE(second.isGeocoding());
    EXPECT_THAT(Geocoder::callLog().calls(), ElementsAre("Geocoder.reverseGeocodeLocation(1, 1)",
                                                         "Geocoder.reverseGeocodeLocation(30, 120)",
                                                         "Geocoder.reverseGeocodeLocation(22, 114)"));
}

TEST_F(GeocoderTest, ACancelledLookupEndsAtOnceAndItsAnswerNeverComes) {
    Geocoder::setAnswer({{"浙江省", "杭州市", "西湖区"}});
    Geocoder::holdAnswers();
    Geocoder geocoder;
    geocoder.reverseGeocodeLocation({30, 120}, recording());

    geocoder.cancelGeocode();
    // The geocoder is free as soon as cancelGeocode returns, before the main loop has run.
    EXPECT_FALSE(geocoder.isGeocoding());
    MainLoop::main().runPending();
    EXPECT_THAT(answers, ElementsAre("error 10"));

    // Releasing the held answer after the cancel must not call the completion a second time.
    Geocoder::releaseAnswers();
    MainLoop::main().runPending();
    EXPECT_THAT(answers, ElementsAre("error 10"));
}

TEST(PlacemarkTest, TheAddressHasALinePerPartThatIsThereFromTheCountryDown) {
    // The empty third part leaves no blank line in the address. Street and number share one line
    // with nothing between them, and the argument decides only whether the country comes first.
    Placemark placemark("浙江省", "杭州市", "");
    placemark.thoroughfare = "文三路";
    placemark.subThoroughfare = "90号";
    placemark.country = "中国";
    EXPECT_EQ(placemark.addressString(true), "中国\n浙江省\n杭州市\n文三路90号");
    EXPECT_EQ(placemark.addressString(false), "浙江省\n杭州市\n文三路90号");
}

}  // namespace
}  // namespace parlivo
