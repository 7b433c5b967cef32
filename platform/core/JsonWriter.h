#pragma once

#include "platform/core/ValueFwd.h"

namespace parlivo::JsonWriter {

// The platform writer's pretty-printed JSON of a list or a dictionary (two-space indentation,
// one element per line) as UTF-8 bytes. Empty when the writer refuses the object, as the
// platform's did: a top level that is neither a list nor a dictionary, a number that is not
// finite, raw bytes, or text that is not UTF-8.
Data prettyPrintedData(const Value& object);

}  // namespace parlivo::JsonWriter
