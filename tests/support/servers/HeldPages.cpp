/*
 * Wraps a responder so that its reply is built before the gate can hold it.
 */
#include "tests/support/servers/HeldPages.h"

#include <utility>

#include "fixtures/replies/MemberReplies.h"

namespace parlivo::testing::MemberReplies {

FixtureServer::Responder holdingPageTwo(FixtureServer::Responder pages, const ReplyGate& gate) {
    // The gate is captured by reference, so it must outlive the returned responder.
    return [pages = std::move(pages), &gate](const ReceivedRequest& request) {
        Reply reply = pages(request);
        if (pageAsked(request) != 2) {
            return reply;
        }
        return gate.hold(std::move(reply))(request);
    };
}

}  // namespace parlivo::testing::MemberReplies
