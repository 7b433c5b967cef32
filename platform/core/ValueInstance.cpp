/*
 * Supplies the one set of compiled members that the header's extern declaration relies on.
 */
#include "platform/core/Value.h"

template class nlohmann::basic_json<nlohmann::ordered_map>;
