#pragma once

#include <optional>

#include "platform/core/ValueFwd.h"

namespace parlivo {

// The platform's keyed archiver for the values this system archives (dictionaries, texts,
// numbers): the archive is the value's JSON text.
namespace KeyedArchiver {
Data archivedDataWithRootObject(const Value& root);
// None when the data is not an archive.
std::optional<Value> unarchiveObjectWithData(const Data& data);
}  // namespace KeyedArchiver

}  // namespace parlivo
