#pragma once

#include <cstdint>
#include <vector>

namespace parlivo {

// The learning-record rows an upload carries, as they were when its text was written. Study
// time keeps being added to today's rows while the request is in flight, so after the server
// accepts, only these rows are marked sent, and only those whose time is still what was sent:
// a row that grew meanwhile stays unsent and goes with the next upload.
class LearningRecordUploadSnapshot {
  public:
    // The rows the upload text of the same choice holds: every unsent row (containsToday) or
    // the unsent rows of days before today.
    static LearningRecordUploadSnapshot take(bool containsToday);

    bool empty() const { return rows_.empty(); }
    std::size_t size() const { return rows_.size(); }
    // Marks the rows still holding the interval that was sent; answers how many it marked.
    std::size_t markSent() const;

  private:
    struct SentRow {
        std::int32_t id;
        double interval;
    };
    std::vector<SentRow> rows_;
};

}  // namespace parlivo
