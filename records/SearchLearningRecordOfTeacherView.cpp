/*
 * Stretches the inherited table over the view's whole frame; the base setUp runs first because the
 * table is used straight after it.
 */
#include "records/SearchLearningRecordOfTeacherView.h"

namespace parlivo {

std::shared_ptr<SearchLearningRecordOfTeacherView> SearchLearningRecordOfTeacherView::initWithFrame(
    const ui::Rect& frame) {
    return ui::make<SearchLearningRecordOfTeacherView>(frame);
}

void SearchLearningRecordOfTeacherView::setUp() {
    StudyRecordsOfTeacherView::setUp();
    tableV_studyRecord()->setFrame({0, 0, frame().size.width, frame().size.height});
}

}  // namespace parlivo
