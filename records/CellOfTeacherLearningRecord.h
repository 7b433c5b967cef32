#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "records/ClassUserPor.h"
#include "records/LearningRecordType.h"
#include "records/ModelLearningRecords.h"
#include "records/RecordItem.h"

namespace parlivo {

// One student of a teacher's record list: head picture, name and student number, then the
// study time of each kind the teacher chose, in the order chosen, and an arrow. Built whole
// from one record at creation and never changed.
class CellOfTeacherLearningRecord : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "CellOfTeacherLearningRecord"; }

    static std::shared_ptr<CellOfTeacherLearningRecord>
    initWithStyle_reuseIdentifier_record_withArrayKindsType(ui::TableViewCellStyle style,
                                                            const std::string& reuseIdentifier,
                                                            std::shared_ptr<ModelLearningRecords> record,
                                                            std::vector<LearningRecordType> kinds);
    // The row height for that many kinds: one line of items up to three, two lines above.
    static float heightOfLearningRecord(std::int32_t kindsCount);

    void drawIphoneView();

    const std::shared_ptr<ModelLearningRecords>& learningRecord() const { return learningRecord_; }
    const std::vector<LearningRecordType>& array_kindsType() const { return array_kindsType_; }
    const std::shared_ptr<ui::View>& mainView() const { return mainView_; }
    void setMainView(std::shared_ptr<ui::View> view) { mainView_ = std::move(view); }
    const std::shared_ptr<ClassUserPor>& imgV_headUrl() const { return imgV_headUrl_; }
    void setImgV_headUrl(std::shared_ptr<ClassUserPor> view) { imgV_headUrl_ = std::move(view); }
    const std::shared_ptr<ui::Label>& lal_name() const { return lal_name_; }
    void setLal_name(std::shared_ptr<ui::Label> label) { lal_name_ = std::move(label); }
    const std::shared_ptr<ui::Label>& lal_studentNo() const { return lal_studentNo_; }
    void setLal_studentNo(std::shared_ptr<ui::Label> label) { lal_studentNo_ = std::move(label); }
    const std::shared_ptr<RecordItem>& item_audio() const { return item_audio_; }
    void setItem_audio(std::shared_ptr<RecordItem> item) { item_audio_ = std::move(item); }
    const std::shared_ptr<RecordItem>& item_mov() const { return item_mov_; }
    void setItem_mov(std::shared_ptr<RecordItem> item) { item_mov_ = std::move(item); }
    const std::shared_ptr<RecordItem>& item_spch() const { return item_spch_; }
    void setItem_spch(std::shared_ptr<RecordItem> item) { item_spch_ = std::move(item); }
    const std::shared_ptr<RecordItem>& item_tr() const { return item_tr_; }
    void setItem_tr(std::shared_ptr<RecordItem> item) { item_tr_ = std::move(item); }
    const std::shared_ptr<RecordItem>& item_word() const { return item_word_; }
    void setItem_word(std::shared_ptr<RecordItem> item) { item_word_ = std::move(item); }

  private:
    // The item slot, icon and time of a kind shown in the row; null slot for any other number.
    struct KindShown {
        std::shared_ptr<RecordItem>* slot = nullptr;
        const char* icon = "";
        std::int32_t time = 0;
    };
    KindShown kindShown(LearningRecordType kind);
    void drawItems(double left, double boxWidth, double boxHeight);

    std::shared_ptr<ModelLearningRecords> learningRecord_;
    std::vector<LearningRecordType> array_kindsType_;
    std::shared_ptr<ui::View> mainView_;
    std::shared_ptr<ClassUserPor> imgV_headUrl_;
    std::shared_ptr<ui::Label> lal_name_;
    std::shared_ptr<ui::Label> lal_studentNo_;
    std::shared_ptr<RecordItem> item_audio_;
    std::shared_ptr<RecordItem> item_mov_;
    std::shared_ptr<RecordItem> item_spch_;
    std::shared_ptr<RecordItem> item_tr_;
    std::shared_ptr<RecordItem> item_word_;
};

}  // namespace parlivo
