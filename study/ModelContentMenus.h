#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/ModelContentMenuAction.h"

namespace parlivo {

// A menu button of a page and its items, in document order.
struct ModelContentMenus {
    double x = 0;
    double y = 0;
    std::string cid;
    std::optional<std::string> text;
    std::optional<std::string> version;
    std::vector<std::shared_ptr<ModelContentMenuAction>> item;
};

}  // namespace parlivo
