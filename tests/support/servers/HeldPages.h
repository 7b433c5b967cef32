#pragma once

#include "fixtures/FixtureServer.h"

namespace parlivo::testing::MemberReplies {

// As the responder given, with the reply to page 2 held at the gate.
FixtureServer::Responder holdingPageTwo(FixtureServer::Responder pages, const ReplyGate& gate);

}  // namespace parlivo::testing::MemberReplies
