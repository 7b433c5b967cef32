#pragma once

#include <string>

#include "platform/core/Value.h"

namespace parlivo::AreaFile {

// The area file, the resource "area.json": {"area0": {province code: name}, "area1": {province
// code: [[city name, city code], ...]}, "area2": {city code: [[county name, county code], ...]}}.
// Null when it is missing or not JSON.
Value read();

// Tests read a file of their own instead of the resource; an empty path goes back to it.
void setPathForTesting(std::string path);

}  // namespace parlivo::AreaFile
