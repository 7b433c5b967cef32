/*
 * Makes date formatters with no pattern given, with the caller's pattern, or with a fixed pattern
 * down to seconds.
 */
#include "foundation/text/NSDateFormatterCategory.h"

namespace parlivo::NSDateFormatterCategory {

DateFormatter dateFormatter() {
    return DateFormatter();
}

DateFormatter dateFormatterWithFormat(const std::string& pattern) {
    return DateFormatter(pattern);
}

DateFormatter defaultDateFormatter() {
    return DateFormatter("yyyy-MM-dd HH:mm:ss");
}

}  // namespace parlivo::NSDateFormatterCategory
