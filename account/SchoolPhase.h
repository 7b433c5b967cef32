#pragma once

#include <cstdint>

namespace parlivo {

// The school phase sent as "phase", in the order of the phase sheet's buttons.
enum SchoolPhase : std::int32_t {
    SchoolPhaseAll = 0,
    SchoolPhasePreschool = 1,
    SchoolPhasePrimary = 2,
    SchoolPhaseJunior = 3,
    SchoolPhaseSenior = 4,
    SchoolPhaseOther = 5,
};

}  // namespace parlivo
