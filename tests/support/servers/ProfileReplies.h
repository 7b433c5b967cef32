#pragma once

#include <string>
#include <vector>

#include "fixtures/FixtureServer.h"
#include "platform/core/Value.h"

// The API server's replies for the profile, school and audit paths, and the small area file.
namespace parlivo::testing::ProfileReplies {

// One page of the school list: schools with ids from `firstId`, all in 江苏 > 南京 > 鼓楼区.
Reply schoolPage(const std::vector<std::string>& names, int firstId = 1);
// A school list refused by the server (it reaches the screen as "nothing").
Reply schoolRefusal();
// The audit record reply ("data" is the record; none for a user who never applied).
Reply auditDetail(const Value& record);

// Writes a small area file into the folder and answers its path: four provinces (北京 110000,
// 河北 130000 with two cities, 广东 440000 whose 东莞 441900 has no counties, 台湾 710000),
// listed out of code order.
std::string writeSmallAreaFile(const std::string& folder);

}  // namespace parlivo::testing::ProfileReplies
