/*
 * Lays out one row from a record and a list of kinds. The factory stores both, then drawIphoneView
 * places picture, labels and separator from left to right, each position derived from the one
 * before. The width that remains goes to drawItems, which asks kindShown for the slot, icon and
 * time of each kind and fills that slot. The row height and the box height are computed in
 * separate methods from the same threshold, so a change to one needs the other.
 */
#include "records/CellOfTeacherLearningRecord.h"

#include <algorithm>

#include "foundation/text/UtilMethod.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UIImageViewCreation.h"
#include "foundation/views/UILabelCreation.h"
#include "foundation/views/UIViewCreation.h"
#include "platform/ui/BundleImageName.h"

namespace parlivo {

namespace {

// Decides the row height, the phone box height and where a phone row wraps. The phone column count
// in drawItems is a separate 3 that has to match it.
constexpr std::size_t kTeacherRowKindsInOneLine = 3;

}  // namespace

std::shared_ptr<CellOfTeacherLearningRecord>
CellOfTeacherLearningRecord::initWithStyle_reuseIdentifier_record_withArrayKindsType(
    ui::TableViewCellStyle style, const std::string& reuseIdentifier,
    std::shared_ptr<ModelLearningRecords> record, std::vector<LearningRecordType> kinds) {
    auto cell = ui::make<CellOfTeacherLearningRecord>(style, reuseIdentifier);
    cell->setBackgroundColor(ui::Color::clearColor());
    cell->contentView()->setBackgroundColor(ui::Color::clearColor());
    // The drawing code dereferences learningRecord_ without a check, so a null record is replaced
    // by a default one.
    cell->learningRecord_ = record ? std::move(record) : std::make_shared<ModelLearningRecords>();
    cell->array_kindsType_ = std::move(kinds);
    // Comes after both assignments above, since drawing reads the record and the kinds.
    cell->drawIphoneView();
    return cell;
}

float CellOfTeacherLearningRecord::heightOfLearningRecord(std::int32_t kindsCount) {
    const FormMetrics metrics;
    // Three kinds take the first height and four the second; zero counts as one line.
    if (kindsCount <= static_cast<std::int32_t>(kTeacherRowKindsInOneLine)) {
        return static_cast<float>(metrics.y(80, 60));
    }
    return static_cast<float>(metrics.y(140, 120));
}

void CellOfTeacherLearningRecord::drawIphoneView() {
    const FormMetrics metrics;
    const bool tablet = metrics.tablet();
    const double h = metrics.x(1, 1);
    const double v = metrics.y(1, 1);
    const double screenWidth = metrics.screenWidth();
    const bool twoLines = array_kindsType_.size() > kTeacherRowKindsInOneLine;
    const double boxWidth = tablet ? screenWidth - 20 * h : screenWidth - 10 * h;
    // A tablet box has one height whatever the count; a phone box grows from 60 to 120 units when
    // a fourth kind needs a second line.
    const double boxHeight = tablet || twoLines ? 120 * v : 60 * v;
    mainView_ = UIViewCreation::createViewWithFrame_backgroundColor_conrnerRadius_borderWidth_borderColor(
        {tablet ? 10 * h : 5 * h, tablet ? 30 * h : 20 * h, boxWidth, boxHeight}, ui::Color::whiteColor(),
        2.5, 1, UIColorHex::colorSeparateLine2());
    addSubview(mainView_);

    const double head = tablet ? 60 * h : 45 * h;
    imgV_headUrl_ = ClassUserPor::initWithFrame_withPorUrl(
        {tablet ? 16 * h : 8 * h, boxHeight / 2 - head / 2, head, head}, learningRecord_->headUrl());
    mainView_->addSubview(imgV_headUrl_);

    const ui::Font font = metrics.font(13, 16);
    const double gap = tablet ? 16 * h : 8 * h;
    // Both labels take the student number's width, so a long name is cut to it.
    const double labelWidth = UtilMethod::getWidthWithHeight_text_font(tablet ? 40 * v : 20 * v,
                                                                       learningRecord_->studentNo(), font) +
                              (tablet ? 8 * h : 5 * h);
    // On a phone with h at 1 this is 8 + 45 + 8 = 61.
    const double labelX = imgV_headUrl_->frame().origin.x + head + gap;
    const double nameHeight = tablet ? 60 * v : 35 * v;
    lal_name_ =
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_numberOfLine(
            {labelX, tablet ? 10 * v : boxHeight / 2 - 30 * v, labelWidth, nameHeight},
            ui::Color::clearColor(), UIColorHex::colorFontDark(), font, ui::TextAlignment::Center,
            learningRecord_->studentName(), 2);
    mainView_->addSubview(lal_name_);
    // The number starts where the name ends. On a one-line phone box with v at 1 the name covers 0
    // to 35 and the number 35 to 60, filling the box exactly.
    lal_studentNo_ =
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_numberOfLine(
            {labelX, lal_name_->frame().origin.y + nameHeight, labelWidth, tablet ? 40 * v : 25 * v},
            ui::Color::clearColor(), ui::Color::orangeColor(), font, ui::TextAlignment::Center,
            learningRecord_->studentNo(), 1);
    mainView_->addSubview(lal_studentNo_);

    // Follows the measured label width, so a longer student number moves the separator right and
    // leaves narrower item columns.
    const double separatorX = labelX + labelWidth + gap;
    mainView_->addSubview(UIViewCreation::createViewWithFrame_backgroundColor(
        {separatorX, 10 * v, 1, boxHeight - 20 * v}, UIColorHex::colorSeparateLine2()));

    // The extra 1 is the separator's own width.
    drawItems(separatorX + 1 + gap, boxWidth, boxHeight);

    const ui::Rect arrow = tablet ? ui::Rect{boxWidth - 30 * h, boxHeight / 2 - 10 * h, 14 * h, 20 * h}
                                  : ui::Rect{boxWidth - 24 * h, boxHeight / 2 - 8 * h, 10.5 * h, 15.5 * h};
    mainView_->addSubview(UIImageViewCreation::createImageViewWithFrame_backgroundColor_image(
        arrow, ui::Color::clearColor(), ui::Image::imageNamed("fragment_stu_record_send.png")));
}

// Hands back the address of the member that holds the kind's item, so drawItems can store the new
// view without a switch of its own. The pointer is valid only while this cell lives.
CellOfTeacherLearningRecord::KindShown CellOfTeacherLearningRecord::kindShown(LearningRecordType kind) {
    const auto& record = *learningRecord_;
    switch (kind) {
        case LearningRecordTypeAudio:
            return {&item_audio_, ui::bundleImageName("fragment_stu_record_sound.png"), record.audio()};
        case LearningRecordTypeVideo:
            return {&item_mov_, ui::bundleImageName("fragment_stu_record_voice.png"), record.mov()};
        case LearningRecordTypeVoiceEvaluation:
            return {&item_spch_, ui::bundleImageName("fragment_stu_record_speed.png"), record.spch()};
        case LearningRecordTypeTranslation:
            return {&item_tr_, ui::bundleImageName("fragment_stu_record_translate.png"), record.tr()};
        case LearningRecordTypeWord:
            return {&item_word_, ui::bundleImageName("fragment_stu_record_word.png"), record.word()};
        // LearningRecordTypeKnowledge also ends here, so it gets an empty column.
        default:
            return {};
    }
}

void CellOfTeacherLearningRecord::drawItems(double left, double boxWidth, double boxHeight) {
    const FormMetrics metrics;
    const bool tablet = metrics.tablet();
    const double h = metrics.x(1, 1);
    const double v = metrics.y(1, 1);
    const int columns = tablet ? 6 : 3;
    // Items stop where the arrow begins; the 30 and 24 repeat the arrow offsets in drawIphoneView
    // and must change with them.
    const double right = boxWidth - (tablet ? 30 * h : 24 * h);
    const double column = (right - left) / columns;
    const float between = static_cast<float>(tablet ? 15 * v : 8 * v);
    // The height follows the column width up to a cap. On a phone with v at 1, a column of 40
    // gives 40 - 16 + 20 = 44, while one of 70 gives 74 and is cut to 52.
    const double itemHeight = tablet ? std::min(100 * v, column - 2 * between + 25 * v)
                                     : std::min(52 * v, column - 2 * between + 20 * v);
    const bool twoLines = !tablet && array_kindsType_.size() > kTeacherRowKindsInOneLine;
    double x = left;
    // Two lines are centred as a pair with 8 units between them. With items of 52 in a box of 120,
    // the first line starts at 4 and the second at 64, ending at 116.
    double y = twoLines ? boxHeight / 2 - itemHeight - 4 * v : boxHeight / 2 - itemHeight / 2;
    std::size_t position = 0;
    for (const auto kind : array_kindsType_) {
        const auto shown = kindShown(kind);
        if (shown.slot) {
            *shown.slot = RecordItem::initWithFrame_icon_time_withBetween({x, y, column, itemHeight},
                                                                          shown.icon, shown.time, between);
            mainView_->addSubview(*shown.slot);
        }
        // A number that is no kind keeps its column, empty.
        x += column;
        ++position;
        // Position counts empty columns too, so the wrap depends on the place in the list, not on
        // the items drawn.
        if (!tablet && position == kTeacherRowKindsInOneLine) {
            x = left;
            y += itemHeight + 8 * v;
        }
    }
}

}  // namespace parlivo
