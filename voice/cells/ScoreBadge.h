#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace parlivo {

// The score badge of the sentence rows: 70 × 30, the score as "%d分" in white beside a speaker
// icon, on the score's colour. Tapping it replays a recording (its owner's target).
struct ScoreBadge {
    std::shared_ptr<ui::Control> control;
    std::shared_ptr<ui::Label> scoreLabel;

    static ScoreBadge make();
    void showScore(std::int32_t score) const;
};

}  // namespace parlivo
