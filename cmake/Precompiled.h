// Heavy headers that nearly every source includes, compiled once per build.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>
