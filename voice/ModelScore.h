#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/store/Model.h"
#include "library/ModelContentMenuAction.h"

namespace parlivo {

class EvalResult;

// One row per sentence row and voice action: the best score reached, its word scores and its
// recording's file name. A row is identified by `bid`, `moduleName`, `fileName`, `rowIndex` and
// `actionIndex`.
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

    // A word of the best reading as `wordsJSON` keeps it.
    struct WordScore {
        std::string content;  // the word, or "sil" (silence) or "fil" (noise)
        float total_score = 0;
        bool operator==(const WordScore&) const = default;
    };

    // Keeps the best reading of a sentence row in the action's mode. The raw recording of the row
    // is converted to the MP3 of the last reading in every case. When the row has no best score
    // yet, or the reading's total × 20 beats it (compared unrounded, so 80.2 beats 80 and 80 is
    // kept), the row takes the score cut toward zero and the first sentence's word scores, and the
    // MP3 becomes the best recording in the unit's "yypc" folder. Row and best recording change
    // together or not at all: a reading without a new MP3 (an older MP3 of the row is not this
    // reading's), a book code refused for paths, or a failed copy or row write keeps both as they
    // were. A rejected reading keeps nothing and converts nothing.
    static void keepBestScoreOfResult_action_row(const EvalResult& result,
                                                 const ModelContentMenuAction& action, std::int32_t row);

    // The words of `wordsJSON` in order, "sil" and "fil" included, with the scores exactly as
    // they were kept; none when the text is not a list of objects each holding a number
    // "total_score" and a text "content".
    std::vector<WordScore> wordScores() const;
};

}  // namespace parlivo
