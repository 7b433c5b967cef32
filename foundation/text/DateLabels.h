#pragma once

#include <string>

namespace parlivo {

// Titles of the learning-record screens for a day given as "yyyy-MM-dd" (device time zone).

// The Monday and the Sunday of the day's week, "yyyy-MM-dd－yyyy-MM-dd" (a full-width
// hyphen-minus between them). A Sunday belongs to the week that begins the next day. Empty
// for a text that is not a date of that form.
std::string weekRangeOfDate(const std::string& date);

// View type 2 (month): "日期：yyyy-MM" with a two-digit month; 1 (week): weekRangeOfDate; any
// other (0, day): "日期：" and the text.
std::string dateTitleWithViewType(const std::string& date, int viewType);

}  // namespace parlivo
