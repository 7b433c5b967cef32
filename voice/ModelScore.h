#pragma once

#include "foundation/store/Model.h"

namespace parlivo {

// One row per sentence row and voice action: the best score reached, its word scores and its
// recording's file name.
class ModelScore final : public Model {
  public:
    // clang-format off
    PARLIVO_MODEL(ModelScore,
        (i, id, setId),
        (NSString, bid, setBid),
        (NSString, moduleName, setModuleName),
        (NSString, fileName, setFileName),
        (NSString, filePath, setFilePath),
        (i, rowIndex, setRowIndex),
        (i, actionIndex, setActionIndex),
        (i, bestScore, setBestScore),
        (NSString, wordsJSON, setWordsJSON))
    // clang-format on
};

}  // namespace parlivo
