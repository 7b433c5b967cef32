#pragma once

#include <map>
#include <string>

#include "fixtures/FixtureServer.h"
#include "platform/core/Value.h"

// The API server's replies for a class's notices: listing, sending and removing them.
namespace parlivo::testing::ClassNoticeReplies {

constexpr const char* kNoticeListPath = "classNotifications/getClassNotifications.do";
constexpr const char* kSendNoticePath = "classNotifications/sendClassNotification.do";
constexpr const char* kRemoveNoticePath = "classNotifications/removeClassNotification.do";

// A notice as the server sends it, written at a fixed time.
Value noticeObject(int id, const std::string& content);
// One page of the notice list: notices `prefix`1.. (ids 1..) of `total`, ten a page.
Reply noticePage(int page, int total, const std::string& prefix = "通知");
// The notice list of a class of `total` notices, ten a page; a page in `failing` answers that
// reply instead.
FixtureServer::Responder noticeList(int total, std::map<int, Reply> failing = {});

}  // namespace parlivo::testing::ClassNoticeReplies
