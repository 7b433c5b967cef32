// The location screen: a received place on the map, or the place at the map's centre picked and
// sent once its address is known.
#include "messaging/viewers/KOVALocationViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/SamplePlacemarks.h"
#include "messaging/custom/KOVALocationPoint.h"
#include "messaging/viewers/KOVALocationViewControllerDelegate.h"
#include "platform/social/Geocoder.h"
#include "platform/social/LocationManager.h"
#include "platform/social/MapAnnotation.h"
#include "platform/social/MapAnnotationView.h"
#include "platform/social/MapView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/widgets/Toast.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::IsEmpty;
using ::testing::Not;

// The sample placemarks' addresses as the screen shows and sends them, on one line. The two cities
// differ so that a callout or a sent title tells which lookup it came from.
constexpr const char* kShenzhen = "中国 广东省 深圳市 南山区 科技南路18号";
constexpr const char* kHangzhou = "中国 浙江省 杭州市 西湖区 文三路90号";
constexpr Location kHere{22.54, 113.95};

// The chat screen's part: the points the user sends.
class SentPoints : public KOVALocationViewControllerDelegate {
  public:
    void onSendLocation(const std::shared_ptr<KOVALocationPoint>& locationPoint) override {
        sent.push_back(locationPoint);
    }
    // Kept in the order of sending; the shared pointers stay usable after the location screen has
    // closed.
    std::vector<std::shared_ptr<KOVALocationPoint>> sent;
};

class LocationScreenTest : public testing::MessagingScreenTest {
  protected:
    // The screen pushed over a first screen, as the chat screen pushes it.
    void open(std::shared_ptr<KOVALocationViewController> screen) {
        // Builds a new stack on every call, so a test that opens several pickers in a loop starts
        // each from a new screen.
        stack_ = showInNavigation(std::make_shared<ui::ViewController>());
        stack_->pushViewController_animated(std::move(screen), true);
        driver.settle();
    }
    // Opens the screen without a point, which makes it a picker; open() with initWithLocationPoint
    // shows a received place instead. The delegate is in place before the screen appears.
    void openPicker() {
        auto picker = std::make_shared<KOVALocationViewController>();
        picker->setDelegate(chat);
        open(std::move(picker));
    }
    bool stillOnScreen() const { return topScreen<KOVALocationViewController>(stack_) != nullptr; }

    std::shared_ptr<MapView> map() { return driver.findByKind<MapView>(); }
    // Exists for the picker alone: a received place has no "action" button to find.
    std::shared_ptr<ui::Button> sendButton() { return driver.findById<ui::Button>("action"); }
    // The callout of the selected pin, or "" when none shows.
    std::string callout() {
        const auto shown = driver.findAllById("callout");
        // The cast is unchecked, so the view with the id "callout" has to stay a Label.
        return shown.empty() ? "" : std::static_pointer_cast<ui::Label>(shown.front())->text();
    }
    // Both modes show the same stretch of map, 0.01 degrees each way, around the place.
    void expectCentreAt(const Location& place) {
        EXPECT_DOUBLE_EQ(map()->centerCoordinate().latitude, place.latitude);
        EXPECT_DOUBLE_EQ(map()->centerCoordinate().longitude, place.longitude);
        EXPECT_DOUBLE_EQ(map()->region().span.latitudeDelta, 0.01);
        EXPECT_DOUBLE_EQ(map()->region().span.longitudeDelta, 0.01);
    }
    // The user is located and the address of that centre has come.
    void locateAt(const Location& place) {
        // Runs on until the lookup has answered, so it suits tests that do not hold the geocoder's
        // answers; those send the location and settle by themselves.
        LocationManager::sendLocation(place);
        testing::waitForIdle();
    }

    std::shared_ptr<SentPoints> chat = std::make_shared<SentPoints>();
    std::shared_ptr<ui::NavigationController> stack_;
};

TEST_F(LocationScreenTest, AReceivedPlaceShowsMarkedWithItsTitleAndTheUserIsNeitherAskedNorLocated) {
    // Permission is granted here, so the lack of any request or tracking below comes from showing
    // a received place and not from a refusal.
    LocationManager::setAuthorizationStatus(LocationAuthorizationStatus::AuthorizedAlways);
    open(KOVALocationViewController::initWithLocationPoint(
        std::make_shared<KOVALocationPoint>(Location{31.2397, 121.4998}, "外滩")));

    EXPECT_TRUE(driver.exists("位置"));
    EXPECT_EQ(callout(), "外滩");
    expectCentreAt({31.2397, 121.4998});
    EXPECT_FALSE(driver.existsId("action"));
    EXPECT_THAT(LocationManager::callLog().calls(), IsEmpty());

    LocationManager::sendLocation(kHere);  // the device moves: the map stays on the place
    testing::waitForIdle();
    expectCentreAt({31.2397, 121.4998});
    EXPECT_FALSE(map()->showsUserLocation());
    // The title came with the point, so no address is looked up, even after the device has moved.
    EXPECT_THAT(Geocoder::callLog().calls(), IsEmpty());
}

TEST_F(LocationScreenTest, PickingAsksForPermissionAndFollowsTheUserOnlyWhereTheDeviceAllowsIt) {
    constexpr const char* kServicesOff = "请打开地理位置服务";
    constexpr const char* kNotAllowed = "请在设置-隐私里允许程序使用地理位置服务";
    struct Case {
        const char* name;
        bool servicesOn;
        LocationAuthorizationStatus status;
        const char* toast;  // null: none
        bool asked;
        bool followsTheUser;
    };
    // With the services off, the toast comes at once and no permission is asked for, whatever the
    // status. With them on, permission is asked for once in each case, restricted and denied
    // included, and the status then decides between the toast and following the user.
    const std::vector<Case> cases{
        {"services off", false, LocationAuthorizationStatus::AuthorizedAlways, kServicesOff, false, false},
        {"not asked before", true, LocationAuthorizationStatus::NotDetermined, nullptr, true, true},
        {"restricted", true, LocationAuthorizationStatus::Restricted, kNotAllowed, true, false},
        {"denied", true, LocationAuthorizationStatus::Denied, kNotAllowed, true, false},
        {"always", true, LocationAuthorizationStatus::AuthorizedAlways, nullptr, true, true},
        {"while in use", true, LocationAuthorizationStatus::AuthorizedWhenInUse, nullptr, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocationManager::setLocationServicesEnabled(c.servicesOn);
        LocationManager::setAuthorizationStatus(c.status);
        // The log grows over the cases, so each counts the calls added since this point.
        const auto askedBefore = LocationManager::callLog().calls().size();

        openPicker();

        const auto toasts = driver.findAllByKind<Toast>();
        ASSERT_EQ(toasts.size(), c.toast ? 1u : 0u);
        if (c.toast) {
            EXPECT_EQ(toasts.front()->text(), c.toast);
        }
        EXPECT_EQ(LocationManager::callLog().calls().size() - askedBefore, c.asked ? 1u : 0u);
        EXPECT_EQ(map()->showsUserLocation(), c.followsTheUser);
        // No location has been sent yet, so there is no address and nothing to send, even where
        // the user is followed.
        EXPECT_FALSE(sendButton()->isEnabled());
        // Lets the toast run out, since the next case counts the toasts on screen.
        driver.advanceClock(2.1);
        EXPECT_THAT(driver.findAllByKind<Toast>(), IsEmpty());
    }
}

// A device that knows where it is shows that place as soon as the picker opens, with no move.
TEST_F(LocationScreenTest, ADeviceThatKnowsItsPlaceHasItReadyToSendWhenThePickerOpens) {
    LocationManager::setAuthorizationStatus(LocationAuthorizationStatus::AuthorizedWhenInUse);
    Geocoder::setAnswer({testing::shenzhenPlacemark()});
    // No update follows the opening, so the centre and the address below can come only from the
    // place the device already knew.
    LocationManager::sendLocation(kHere);  // before any map shows the user
    openPicker();
    testing::waitForIdle();

    expectCentreAt(kHere);
    ASSERT_TRUE(sendButton()->isEnabled());
    driver.tap(sendButton());
    ASSERT_EQ(chat->sent.size(), 1u);
    EXPECT_DOUBLE_EQ(chat->sent[0]->coordinate().latitude, kHere.latitude);
    EXPECT_EQ(chat->sent[0]->title(), kShenzhen);
}

TEST_F(LocationScreenTest, SendingWaitsForTheAddressOfTheCentreAndEachMoveWaitsForTheNewOne) {
    LocationManager::setAuthorizationStatus(LocationAuthorizationStatus::AuthorizedAlways);
    Geocoder::setAnswer({testing::shenzhenPlacemark()});
    // Holding the answers keeps the lookup open, which makes the stage between the move of the map
    // and its address visible: the centre is right, but sending is not yet possible.
    Geocoder::holdAnswers();
    openPicker();

    LocationManager::sendLocation(kHere);
    driver.settle();
    expectCentreAt(kHere);
    EXPECT_FALSE(sendButton()->isEnabled());  // the address is on its way
    Geocoder::releaseAnswers();
    driver.settle();
    EXPECT_TRUE(sendButton()->isEnabled());
    EXPECT_EQ(callout(), kShenzhen);  // line breaks as spaces, no left-to-right marks
    EXPECT_TRUE(map()->viewForAnnotation(map()->userLocation())->isHidden());

    Geocoder::setAnswer({testing::hangzhouPlacemark()});
    // Held again for the second lookup, after the release above let the first answer through. The
    // answer is changed as well, so the new address can be told from the old.
    Geocoder::holdAnswers();
    // Dragging 40 to the right and 100 down pulls the map along with the finger, so its centre
    // goes west and north.
    driver.drag(map(), {40, 100});
    // Taken down now to compare with the point sent later: coordinate and address must both belong
    // to the centre after the drag.
    const Location moved = map()->centerCoordinate();
    EXPECT_GT(moved.latitude, kHere.latitude);  // dragged down: the map shows what lies north
    EXPECT_LT(moved.longitude, kHere.longitude);
    EXPECT_FALSE(sendButton()->isEnabled());
    EXPECT_EQ(callout(), "");  // the old point left with the move
    Geocoder::releaseAnswers();
    driver.settle();
    EXPECT_TRUE(sendButton()->isEnabled());
    EXPECT_EQ(callout(), kHangzhou);

    driver.tap(sendButton());
    ASSERT_EQ(chat->sent.size(), 1u);
    EXPECT_DOUBLE_EQ(chat->sent[0]->coordinate().latitude, moved.latitude);
    EXPECT_DOUBLE_EQ(chat->sent[0]->coordinate().longitude, moved.longitude);
    EXPECT_EQ(chat->sent[0]->title(), kHangzhou);
    // Sending also closes the picker.
    EXPECT_FALSE(stillOnScreen());
}

TEST_F(LocationScreenTest, TheMapFollowsEveryLocationUpdateAndLooksItsAddressUpAgain) {
    LocationManager::setAuthorizationStatus(LocationAuthorizationStatus::AuthorizedWhenInUse);
    Geocoder::setAnswer({testing::shenzhenPlacemark()});
    openPicker();
    locateAt(kHere);
    // Changed between the two updates, so the callout shows whether the second place was looked up
    // or the first address kept.
    Geocoder::setAnswer({testing::hangzhouPlacemark()});

    locateAt({30.28, 120.12});

    expectCentreAt({30.28, 120.12});
    EXPECT_EQ(callout(), kHangzhou);
    EXPECT_EQ(driver.findAllById("callout").size(), 1u);  // the first point was taken off
    driver.tap(sendButton());
    // The point sent is that of the second update, in coordinate as well as in title.
    ASSERT_EQ(chat->sent.size(), 1u);
    EXPECT_DOUBLE_EQ(chat->sent[0]->coordinate().latitude, 30.28);
    EXPECT_EQ(chat->sent[0]->title(), kHangzhou);
}

TEST_F(LocationScreenTest, AnAddressThatFailsLeavesNothingToSendUntilTheNextMoveFindsOne) {
    LocationManager::setAuthorizationStatus(LocationAuthorizationStatus::AuthorizedAlways);
    Geocoder::setAnswer({testing::shenzhenPlacemark()});
    openPicker();
    locateAt(kHere);
    ASSERT_TRUE(sendButton()->isEnabled());

    // From here a lookup brings an error and no placemark.
    Geocoder::setAnswer({}, GeocodeError::Network);
    driver.drag(map(), {0, 60});
    testing::waitForIdle();
    // The failed lookup follows a successful one. The address found before must not stay, or it
    // would be sent with a centre it does not belong to.
    EXPECT_FALSE(sendButton()->isEnabled());
    EXPECT_EQ(callout(), "");

    Geocoder::setAnswer({testing::hangzhouPlacemark()});
    // The screen recovers through another move, which starts a new lookup; the changed answer
    // alone would not reach it.
    driver.drag(map(), {0, 60});
    testing::waitForIdle();
    EXPECT_TRUE(sendButton()->isEnabled());
    EXPECT_EQ(callout(), kHangzhou);
}

TEST_F(LocationScreenTest, AnAddressForAnEarlierCentreArrivingLateIsNotTaken) {
    LocationManager::setAuthorizationStatus(LocationAuthorizationStatus::AuthorizedAlways);
    Geocoder::setAnswer({testing::shenzhenPlacemark()});
    Geocoder::holdAnswers();
    openPicker();
    LocationManager::sendLocation(kHere);
    driver.settle();
    // The first lookup is still waiting with the Shenzhen address when the drag starts a second
    // one for Hangzhou, so two answers are outstanding.
    Geocoder::setAnswer({testing::hangzhouPlacemark()});
    driver.drag(map(), {0, 100});
    const Location moved = map()->centerCoordinate();

    // Taking whichever answer comes last would put the Shenzhen address on the moved centre. The
    // checks below want the Hangzhou address together with the moved coordinate.
    Geocoder::releaseAnswers(Geocoder::Order::NewestFirst);  // the first lookup's answer comes last
    testing::waitForIdle();

    EXPECT_EQ(callout(), kHangzhou);
    driver.tap(sendButton());
    ASSERT_EQ(chat->sent.size(), 1u);
    EXPECT_DOUBLE_EQ(chat->sent[0]->coordinate().latitude, moved.latitude);
    EXPECT_EQ(chat->sent[0]->title(), kHangzhou);
}

TEST_F(LocationScreenTest, AnAddressArrivingAfterTheUserLeftChangesNothing) {
    LocationManager::setAuthorizationStatus(LocationAuthorizationStatus::AuthorizedAlways);
    Geocoder::setAnswer({testing::shenzhenPlacemark()});
    Geocoder::holdAnswers();
    openPicker();
    LocationManager::sendLocation(kHere);
    driver.settle();
    driver.tapId("back");
    // The picker has to be gone before the answers are released; otherwise this would be an
    // ordinary pick.
    ASSERT_FALSE(stillOnScreen());

    Geocoder::releaseAnswers();
    testing::waitForIdle();

    // The late address may neither show up on the screen underneath nor send a point to the chat.
    EXPECT_THAT(driver.snapshot(), Not(testing::ShowsText(kShenzhen)));
    EXPECT_THAT(chat->sent, IsEmpty());
}

}  // namespace
}  // namespace parlivo
