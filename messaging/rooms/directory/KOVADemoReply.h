#pragma once

#include <optional>

#include "messaging/rooms/directory/KOVADemoServiceTask.h"

namespace parlivo::kovademo {

// -1 "invalid data": a reply that is none, or not a JSON object.
KOVADemoError invalidData();

// What fails a reply handed to a task: the error given; a reply that is not a JSON object
// (invalidData); an object whose "res" (a number or a numeric text) is not 200, as an error of
// that code. None for a reply that succeeded.
std::optional<KOVADemoError> replyError(const std::optional<Value>& reply,
                                        const std::optional<KOVADemoError>& error);

}  // namespace parlivo::kovademo
