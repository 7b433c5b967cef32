/*
 * Makes the replies and the area file from fixed text plus what the caller passes in. The replies
 * share one envelope, where "success" is 1 or 0 and "data" carries the payload, which may be an
 * object or plain text. The area file is written to disk and handed back as a path.
 */
#include "tests/support/servers/ProfileReplies.h"

#include "platform/core/FileIo.h"

namespace parlivo::testing::ProfileReplies {

Reply schoolPage(const std::vector<std::string>& names, int firstId) {
    Value list = Value::array();
    int id = firstId;
    for (const auto& name : names) {
        // Ids rise by one in list order, so three names from id 11 get 11, 12 and 13.
        list.push_back({{"schoolId", id++},
                        {"schoolName", name},
                        {"provinceName", "江苏"},
                        {"cityName", "南京"},
                        {"countryName", "鼓楼区"}});
    }
    return Reply::json({{"success", 1}, {"data", {{"schoolList", list}}}});
}

Reply schoolRefusal() {
    return Reply::json({{"success", 0}, {"data", "操作失败"}});
}

Reply auditDetail(const Value& record) {
    return Reply::json({{"success", 1}, {"data", record}});
}

// The levels are linked by code: 440000 in area0 leads to its cities in area1, and 440100 among
// them to its counties in area2.
std::string writeSmallAreaFile(const std::string& folder) {
    // Written as text: entries are arrays, which a C++ initializer would read as objects.
    const std::string area = R"({
 "area0": {"440000": "广东省", "110000": "北京市", "710000": "台湾省", "130000": "河北省"},
 "area1": {
  "110000": [["市辖区", "110100"]],
  "130000": [["石家庄市", "130100"], ["唐山市", "130200"], ["保定市", "130600"]],
  "440000": [["广州市", "440100"], ["东莞市", "441900"]],
  "710000": [["台北市", "710100"]]},
 "area2": {
  "110100": [["东城区", "110101"], ["海淀区", "110108"]],
  "130100": [["长安区", "130102"], ["桥西区", "130104"]],
  "130200": [["路南区", "130202"]],
  "130600": [["竞秀区", "130602"], ["莲池区", "130606"]],
  "440100": [["越秀区", "440104"], ["天河区", "440106"]]}
})";
    const std::string path = folder + "/area.json";
    fileio::writeFileAtomically(path, area, 0644);
    return path;
}

}  // namespace parlivo::testing::ProfileReplies
