#pragma once

#include "messaging/spelling/KOVAGroupedDataCollection.h"

namespace parlivo {

// Compares two texts as the device's language orders them; anything that is not a text counts
// as the empty text.
KOVAGroupComparator localizedComparator();

}  // namespace parlivo
