/*
 * Taps one text label in two places and checks which event the chat reports: the link's address
 * for a tap on the link, the message's content for a tap beside it. LinkEventsSessionView collects
 * the events in the order of the taps.
 */
#include <any>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/chatkit/ChatKitSessionView.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using testing::kToAlice;
using testing::kToBob;

class LinkEventsSessionView : public ChatKitSessionView {
  public:
    using ChatKitSessionView::ChatKitSessionView;
    // Returns true without calling the base class, so the tap is recorded and the base handling
    // does not run.
    bool onTapCell(const ChatKitEvent& event) override {
        events.push_back(event);
        return true;
    }
    std::vector<ChatKitEvent> events;
};

using ChatKitTextLinksTest = testing::MessagingScreenTest;

TEST_F(ChatKitTextLinksTest, ATapOnALinkInATextMessageReportsTheLinkAndElsewhereTheMessage) {
    sendFrom(*phone, textMessage("看 https://ab.cd/x 吧"), kToAlice);
    const auto screen = std::make_shared<LinkEventsSessionView>(kToBob);
    show(ui::NavigationController::withRootViewController(screen));
    const auto labels = driver.findAll("看 https://ab.cd/x 吧");
    ASSERT_EQ(labels.size(), 1U);
    const auto label = labels[0];
    const double middle = label->bounds().height() / 2;

    // x = 30 therefore lies about 12 points inside the link, and x = 5 on the character before it.
    driver.tapAt(label, {30, middle});  // "看 " is 18.2 wide at 14 points
    driver.tapAt(label, {5, middle});
    ASSERT_EQ(screen->events.size(), 2U);
    EXPECT_EQ(screen->events[0].eventName, ChatKitEventNameTapLabelLink);
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // payload fails the next check.
    const auto* link = std::any_cast<std::string>(&screen->events[0].data);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(*link, "https://ab.cd/x");
    EXPECT_EQ(screen->events[1].eventName, ChatKitEventNameTapContent);
    for (const auto& event : screen->events) {
        EXPECT_EQ(event.messageModel, screen->messageModels()[0]);
    }
}

}  // namespace
}  // namespace parlivo
