#pragma once

#include <cstdint>

namespace parlivo {

// The kinds of study time (Analytics, ModelLearningRecord's `type`).
enum LearningRecordType : std::uint64_t {
    LearningRecordTypeAudio = 0,
    LearningRecordTypeVideo = 1,
    LearningRecordTypeVoiceEvaluation = 2,
    LearningRecordTypeTranslation = 3,
    LearningRecordTypeWord = 4,
    LearningRecordTypeKnowledge = 5,
};

}  // namespace parlivo
