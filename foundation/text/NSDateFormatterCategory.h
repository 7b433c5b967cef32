#pragma once

#include <string>

#include "platform/core/DateFormatter.h"

namespace parlivo {

// Makers of date formatters; each call makes a new one, nothing is shared.
namespace NSDateFormatterCategory {
DateFormatter dateFormatter();
DateFormatter dateFormatterWithFormat(const std::string& pattern);
// "yyyy-MM-dd HH:mm:ss"
DateFormatter defaultDateFormatter();
}  // namespace NSDateFormatterCategory

}  // namespace parlivo
