#pragma once

#include <cstdint>

namespace parlivo {

// What a record filter pop-up is for, and the type argument of its delegate's calls.
enum PopShowType : std::uint32_t {
    PopShowTypeOrder = 1,  // single choice: by name or by student number
    PopShowTypeView = 2,   // single choice: day, week or month
    PopShowTypeKinds = 3,  // multiple choice of the kinds of study time, confirmed with "确定"
};

}  // namespace parlivo
