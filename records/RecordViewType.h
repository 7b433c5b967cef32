#pragma once

#include <cstdint>

namespace parlivo {

// The period of the learning-record screens.
enum RecordViewType : std::uint32_t {
    RecordViewTypeDay = 0,
    RecordViewTypeWeek = 1,
    RecordViewTypeMonth = 2,
};

}  // namespace parlivo
