#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Calendar.h"
#include "platform/core/Value.h"
#include "platform/im/ImSession.h"
#include "platform/media/AssetExportSession.h"
#include "platform/ui/Geometry.h"

namespace parlivo {

// Text, date and size helpers of the chat screens.
class KOVASessionUtil {
  public:
    // A message time as the lists show it: "下午 2:05" today, "昨天" / "前天" (with the time when
    // `showDetail`), the weekday within the last 7 × 24 hours, else "2015-3-9"; detail appends
    // the period and the time.
    static std::string showTime_showDetail(double msglastTime, bool showDetail);
    // "凌晨" 00:01-05:00, "上午" 05:01-11:59, "下午" 12:00-18:00, "晚上" 00:00 and 18:01-23:59;
    // empty outside the day.
    static std::string getPeriodOfTime_withMinute(int hour, int minute);
    // "星期日" for 1 … "星期六" for 7; none for any other number.
    static std::optional<std::string> weekdayStr(int dayOfWeek);
    // Whether the components name the day of now moved by `compareTime` seconds.
    static bool isTheSameDay_compareTime(const DateComponents& components, double compareTime);
    static DateComponents stringFromTimeInterval_components(double time, unsigned components);
    // The size a picture is shown at between the two sizes (whole numbers). A side of less
    // than one point has no ratio: the minimum size is answered.
    static ui::Size getImageSizeWithImageOriginSize_minSize_maxSize(ui::Size originSize,
                                                                    ui::Size imageMinSize,
                                                                    ui::Size imageMaxSize);
    // The JSON object of the bytes or of the text; none for anything else, a text nested
    // deeper than kMaxJsonNesting included (a parse error is logged).
    static std::optional<Value> dictByJsonData(const std::optional<Data>& data);
    static std::optional<Value> dictByJsonString(const std::string& jsonString);
    // In a team session the member's nickname in the team when it has one; otherwise, and
    // without a session, the user's name as the kit shows it.
    static std::string showNick_inSession(const std::string& uid, const std::optional<ImSession>& session);
    // Exports the movie at medium quality as MPEG-4, optimised for network use, to the output
    // file, and hands the export to the handler when it ends, whatever its end state, on the
    // export's own thread: a handler that touches views moves to the main thread first.
    static void sessionWithInputURL_outputURL_blockHandler(
        const std::string& inputURL, const std::string& outputURL,
        std::function<void(const std::shared_ptr<AssetExportSession>& session)> handler);
};

}  // namespace parlivo
