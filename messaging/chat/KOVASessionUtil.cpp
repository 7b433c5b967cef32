/*
 * Turns raw chat values into what the chat screens show: message times into Chinese labels,
 * picture sizes into display sizes, bytes into JSON objects, user ids into names, and a movie into
 * an MPEG-4 export. The functions share no state of their own and can be called in any order, but
 * the time functions read the current calendar and clock, so the same message time gives a
 * different label as days pass. showTime_showDetail is built from the period and weekday
 * functions, and dictByJsonString passes its text on to dictByJsonData. Input that cannot be used
 * mostly ends in an empty optional, an empty string or a fallback size.
 */
#include "messaging/chat/KOVASessionUtil.h"

#include <cstdint>
#include <string_view>

#include <spdlog/spdlog.h>

#include "platform/chatkit/ChatKit.h"
#include "platform/core/Clock.h"
#include "platform/core/JsonNesting.h"
#include "platform/core/Text.h"
#include "platform/core/VisibleControls.h"
#include "platform/im/ImClient.h"

namespace parlivo {

namespace {

// 604800 seconds, compared with elapsed time and not with calendar days.
constexpr double kWeekSeconds = 7 * 86400;
constexpr std::size_t kLoggedBytes = 64;

bool sameDay(const DateComponents& one, const DateComponents& other) {
    return one.year == other.year && one.month == other.month && one.day == other.day;
}

// The calendar day `daysBack` days before the day of `components`.
DateComponents dayBefore(const Calendar& calendar, const DateComponents& components, int daysBack) {
    DateComponents noon;
    noon.year = components.year;
    noon.month = components.month;
    // The day can drop to 0 or below: on the 1st, two days back gives -1. The calendar is relied
    // on to carry that into the month before.
    noon.day = components.day - daysBack;
    // Noon stays clear of the clock changes around midnight, which could push the result into a
    // neighbouring day.
    noon.hour = 12;
    const auto date = calendar.dateFromComponents(noon);
    return date ? calendar.components(*date) : DateComponents{};
}

}  // namespace

std::string KOVASessionUtil::showTime_showDetail(double msglastTime, bool showDetail) {
    const auto calendar = Calendar::current();
    const double now = Clock::currentTime();
    const auto today = calendar.components(now);
    const auto message = calendar.components(msglastTime);
    const auto period = getPeriodOfTime_withMinute(message.hour, message.minute);
    // 14 becomes 2, while 12 stays 12 and the hour after midnight stays 0; the period in front
    // tells morning from afternoon.
    const int hour = message.hour > 12 ? message.hour - 12 : message.hour;
    const auto time = text::format("%s %d:%02d", period.c_str(), hour, message.minute);
    // The day tests go by calendar date: a message of 23:59 read at 00:01 is already yesterday's,
    // though two minutes old. Today's label carries the time even without showDetail.
    if (sameDay(message, today)) {
        return time;
    }
    if (sameDay(message, dayBefore(calendar, today, 1))) {
        return showDetail ? "昨天" + time : "昨天";
    }
    if (sameDay(message, dayBefore(calendar, today, 2))) {
        return showDetail ? "前天" + time : "前天";
    }
    const auto detail = showDetail ? time : std::string();
    // Reached once today and the two days before are ruled out. On a Monday at 09:00, a message of
    // the previous Monday at 10:00 is 601200 seconds old and still gets its weekday; one of 08:00
    // that day gets the date.
    if (now - msglastTime < kWeekSeconds) {
        return weekdayStr(message.weekday).value_or("") + detail;
    }
    return text::format("%d-%d-%d", message.year, message.month, message.day) + detail;
}

std::string KOVASessionUtil::getPeriodOfTime_withMinute(int hour, int minute) {
    // Minutes since midnight make each boundary one number: 5:00 is 300 and 5:01 is 301, 18:00 is
    // 1080 and 18:01 is 1081.
    const int minutes = hour * 60 + minute;
    if (minutes >= 1 && minutes <= 300) {
        return "凌晨";
    }
    if (minutes >= 301 && minutes <= 719) {
        return "上午";
    }
    if (minutes >= 720 && minutes <= 1080) {
        return "下午";
    }
    // Minute 0 is tested apart because midnight belongs with the evening, while 00:01 already
    // counts as the small hours.
    if (minutes == 0 || (minutes >= 1081 && minutes <= 1439)) {
        return "晚上";
    }
    return "";
}

std::optional<std::string> KOVASessionUtil::weekdayStr(int dayOfWeek) {
    static const char* const kWeekdays[] = {"星期日", "星期一", "星期二", "星期三",
                                            "星期四", "星期五", "星期六"};
    // Keeps the array index below within 0 to 6.
    if (dayOfWeek < 1 || dayOfWeek > 7) {
        return std::nullopt;
    }
    return kWeekdays[dayOfWeek - 1];
}

bool KOVASessionUtil::isTheSameDay_compareTime(const DateComponents& components, double compareTime) {
    // The offset is added to now before the day is taken, so -86400 asks about the day 24 hours
    // ago.
    return sameDay(components, Calendar::current().components(Clock::currentTime() + compareTime));
}

DateComponents KOVASessionUtil::stringFromTimeInterval_components(double time, unsigned components) {
    (void)components;  // every component is computed; callers read the ones they asked for
    return Calendar::current().components(time);
}

ui::Size KOVASessionUtil::getImageSizeWithImageOriginSize_minSize_maxSize(ui::Size originSize,
                                                                          ui::Size imageMinSize,
                                                                          ui::Size imageMaxSize) {
    // Fractions are cut off here, so a side of 0.9 counts as 0 and falls under the check for a
    // missing ratio.
    const auto w = static_cast<std::int64_t>(originSize.width);
    const auto h = static_cast<std::int64_t>(originSize.height);
    const auto mw = static_cast<std::int64_t>(imageMinSize.width);
    const auto mh = static_cast<std::int64_t>(imageMinSize.height);
    const auto xw = static_cast<std::int64_t>(imageMaxSize.width);
    const auto xh = static_cast<std::int64_t>(imageMaxSize.height);
    auto size = [](std::int64_t width, std::int64_t height) {
        return ui::Size{static_cast<double>(width), static_cast<double>(height)};
    };
    // Must come before the branches below, which divide by h or w.
    if (w <= 0 || h <= 0) {
        return size(mw, mh);  // no ratio to keep
    }
    if (w > h) {
        // The short side is set to its minimum and the long side follows the ratio, capped at its
        // maximum. With minimum 50 x 50 and maximum 150 x 150, 400 x 200 gives 50 * 400 / 200 =
        // 100, so 100 x 50; 1000 x 200 gives 250, cut to 150 x 50. Multiplying first matters,
        // since 50 / 200 would be 0 in whole numbers.
        const auto width = mh * w / h;
        return width > xw ? size(xw, mh) : size(width, mh);
    }
    if (w < h) {
        const auto height = mw * h / w;
        return height > xh ? size(mw, xh) : size(mw, height);
    }
    // Squares are judged by width alone: above the maximum they take the maximum size, up to the
    // minimum they take the minimum size, and between the two they keep their own.
    if (w > xw) {
        return size(xw, xh);
    }
    if (w <= mw) {
        return size(mw, mh);
    }
    return size(w, h);
}

std::optional<Value> KOVASessionUtil::dictByJsonData(const std::optional<Data>& data) {
    if (!data) {
        return std::nullopt;
    }
    // A view, not a copy: it is valid as long as the caller's data is, which covers the parse and
    // the log line.
    const std::string_view text(reinterpret_cast<const char*>(data->data()), data->size());
    auto json = parseBoundedJson(text);
    if (json.is_discarded()) {
        // A peer's bytes: their size and their start, so that no peer fills the log or writes to
        // the terminal through it.
        spdlog::error("dictByJsonData failed {} error {}", text::visibleExcerpt(text, kLoggedBytes),
                      "the data is not JSON or nests too deep");
        return std::nullopt;
    }
    // Moved, not copied: a copy recurses once per level.
    return json.is_object() ? std::optional<Value>(std::move(json)) : std::nullopt;
}

std::optional<Value> KOVASessionUtil::dictByJsonString(const std::string& jsonString) {
    // Empty text returns early, so it is not logged as a parse failure.
    if (jsonString.empty()) {
        return std::nullopt;
    }
    return dictByJsonData(Data(jsonString.begin(), jsonString.end()));
}

std::string KOVASessionUtil::showNick_inSession(const std::string& uid,
                                                const std::optional<ImSession>& session) {
    if (session && session->sessionType == ImSessionType::Team) {
        const auto member = ImClient::instance()->teamService()->teamMember(uid, session->sessionId);
        // A missing member or an empty nickname falls through to the user's general name below.
        if (member && !member->nickname.empty()) {
            return member->nickname;
        }
    }
    const auto info = ChatKit::shared().infoByUser(uid, std::nullopt);
    return info ? info->showName : std::string();
}

void KOVASessionUtil::sessionWithInputURL_outputURL_blockHandler(
    const std::string& inputURL, const std::string& outputURL,
    std::function<void(const std::shared_ptr<AssetExportSession>& session)> handler) {
    auto session =
        AssetExportSession::exportSessionWithAsset_presetName(inputURL, kAssetExportPresetMediumQuality);
    // The output settings are in place before the export starts.
    session->setOutputURL(outputURL);
    session->setOutputFileType(kAssetExportFileTypeMPEG4);
    session->setShouldOptimizeForNetworkUse(true);
    // The session stays alive until its handler has run: the export holds it.
    session->exportAsynchronouslyWithCompletionHandler(
        [weakSession = std::weak_ptr(session), handler = std::move(handler)] {
            if (handler) {
                handler(weakSession.lock());
            }
        });
}

}  // namespace parlivo
