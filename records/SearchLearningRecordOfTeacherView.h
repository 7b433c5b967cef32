#pragma once

#include <memory>
#include <string>

#include "records/StudyRecordsOfTeacherView.h"

namespace parlivo {

// The rows of a learning-record search: the teacher's list without the section bar, the date
// bar and the filter pop-ups, filling the whole view.
class SearchLearningRecordOfTeacherView : public StudyRecordsOfTeacherView {
  public:
    using StudyRecordsOfTeacherView::StudyRecordsOfTeacherView;
    std::string kindName() const override { return "SearchLearningRecordOfTeacherView"; }

    static std::shared_ptr<SearchLearningRecordOfTeacherView> initWithFrame(const ui::Rect& frame);

    void initPopView() override {}
    void setUpTopView() override {}
    void setUpTimeView() override {}

  protected:
    void setUp() override;
};

}  // namespace parlivo
