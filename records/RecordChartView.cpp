/*
 * Draws study times as a bar chart in two stages. setUp lays down the unit label and both axes,
 * whose frames place the rest; initChartHorData then builds the columns with bars of zero height.
 * After that setModelOfRecords can run repeatedly: it clears the previous drawing, copies the
 * record's times into the columns, derives the scale from the largest one and draws ticks and
 * bars. Times are kept in milliseconds and the scale in minutes, so the drawing converts between
 * them. Columns persist from one record to the next, while scale labels and tick lines are
 * rebuilt.
 */
#include "records/RecordChartView.h"

#include <cstdio>

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "platform/ui/Screen.h"
#include "records/ModelLearningRecords.h"
#include "records/RecordChartScale.h"

namespace parlivo {

namespace {

constexpr double kRecordChartGrowSeconds = 1.5;

// The record's time for a column's kind; kinds without a time field read 0.
std::int32_t recordChartTimeOfKind(const ModelLearningRecords& record, std::uint64_t kind) {
    switch (kind) {
        case LearningRecordTypeAudio:
            return record.audio();
        case LearningRecordTypeVideo:
            return record.mov();
        case LearningRecordTypeVoiceEvaluation:
            return record.spch();
        case LearningRecordTypeTranslation:
            return record.tr();
        case LearningRecordTypeWord:
            return record.word();
        default:
            return 0;
    }
}

std::shared_ptr<ui::Label> recordChartLabel(const ui::Rect& frame, const ui::Color& color,
                                            const ui::Font& font, ui::TextAlignment alignment,
                                            const std::string& text) {
    return UILabelCreation::
        createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_numberOfLine(
            frame, ui::Color::clearColor(), color, font, alignment, text, 1);
}

}  // namespace

std::shared_ptr<RecordChartView> RecordChartView::initWithFrame(const ui::Rect& frame) {
    return ui::make<RecordChartView>(frame);
}

// The colours and line width must be set before initViewRect, which copies them into the axes.
// Changing the border colour later does not repaint the axes, while the tick colour is read again
// at each draw.
void RecordChartView::setUp() {
    View::setUp();
    charmColorBorder_ = UIColorHex::colorFontMiddle();
    charmColorLine_ = UIColorHex::colorFontLight();
    lineOfCharmWidth_ = 0.5f;
    initViewRect();
}

void RecordChartView::initViewRect() {
    const FormMetrics m;
    const double width = bounds().width();
    const double height = bounds().height();
    addSubview(recordChartLabel({width - m.x(130, 330), 0, m.x(100, 270), m.y(35, 60)},
                                UIColorHex::colorFontMiddle(), m.font(15, 18), ui::TextAlignment::Right,
                                "单位：min"));

    horLineView_ = ui::View::create(
        {m.x(40, 70), height - m.y(40, 70), width - m.x(50, 90), static_cast<double>(lineOfCharmWidth_)});
    horLineView_->setBackgroundColor(charmColorBorder_);
    addSubview(horLineView_);

    // The height is chosen so that the axis ends where the horizontal one starts: 8 + (height -
    // 48) = height - 40, and likewise 16 + (height - 86) = height - 70.
    verLineView_ = ui::View::create(
        {m.x(40, 70), m.y(8, 16), static_cast<double>(lineOfCharmWidth_), height - m.y(48, 86)});
    verLineView_->setBackgroundColor(charmColorBorder_);
    addSubview(verLineView_);
}

double RecordChartView::chartBase() const {
    return horLineView_->frame().maxY();
}

void RecordChartView::initChartHorData(const std::vector<LearningRecordType>& kinds) {
    if (kinds.empty()) {
        drawOriginalVerView();
        drawHasNoDataView();
        return;
    }
    const FormMetrics m;
    const ui::Rect axis = horLineView_->frame();
    const double base = chartBase();
    // The early return above keeps this from dividing by zero. An axis 300 wide with 5 kinds gives
    // columns of 60, so index 2 starts 120 to the right of the axis start; an inset of 5 on both
    // sides leaves a bar 50 wide.
    const float columnWidth = static_cast<float>(axis.width()) / static_cast<float>(kinds.size());
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        auto column = RecordChartViewModel::initWithType(kinds[index]);
        column->setColume_index(static_cast<std::int32_t>(index));
        const double x = axis.minX() + static_cast<double>(index) * columnWidth;
        column->setFrameOfTitle({x, base, columnWidth, m.y(35, 60)});
        // With a bar of zero height, the value label's bottom edge meets the bar's top at base -
        // 1.
        column->setFrameOfValue(
            {x + m.x(5, 10), base - m.y(20, 30) - 1, columnWidth - m.x(10, 20), m.y(20, 30)});
        column->setFrameOfBody({x + m.x(5, 10), base - 1, columnWidth - m.x(10, 20), 0});

        column->setTitleLal(recordChartLabel(column->frameOfTitle(), UIColorHex::colorFontDark(),
                                             m.font(15, 18), ui::TextAlignment::Center,
                                             column->colume_name()));
        column->setValueLal(recordChartLabel(column->frameOfValue(), UIColorHex::colorFontMiddle(),
                                             m.font(13, 16), ui::TextAlignment::Center, "0"));
        auto body = ui::View::create(column->frameOfBody());
        body->setBackgroundColor(column->colume_color());
        column->setBodyView(std::move(body));

        addSubview(column->titleLal());
        addSubview(column->valueLal());
        addSubview(column->bodyView());
        array_model_.push_back(std::move(column));
    }
}

// The order matters: the reset puts the bars back on the axis, the loop settles maxNumOfTime_, the
// scale is computed from it, and the drawing reads that scale.
void RecordChartView::setModelOfRecords(const std::shared_ptr<ModelLearningRecords>& record) {
    resetCharmView();
    maxNumOfTime_ = 0;
    // A null record is read as this default one; it is declared first because shown may refer to
    // it until the end of the method.
    const ModelLearningRecords none;
    const ModelLearningRecords& shown = record ? *record : none;
    for (const auto& column : array_model_) {
        // A column of a later kind keeps the time it already has, which is 0 from creation.
        if (column->recordKindSType() <= LearningRecordTypeWord) {
            column->setColume_time(recordChartTimeOfKind(shown, column->recordKindSType()));
        }
        if (column->colume_time() > maxNumOfTime_) {
            maxNumOfTime_ = column->colume_time();
        }
        column->valueLal()->setText(showTimeStr(column->colume_value()));
    }
    reInitYRelationData();
    drawOriginalVerView();
}

// drawOriginalVerView moves bars and value labels up from their current frames, so without this
// step a second record's bars would start from the tops of the first one's.
void RecordChartView::resetCharmView() {
    const double base = chartBase();
    for (const auto& column : array_model_) {
        const ui::Rect value = column->valueLal()->frame();
        column->valueLal()->setFrame(
            {value.minX(), base - value.height() - 1, value.width(), value.height()});
        const ui::Rect body = column->bodyView()->frame();
        column->bodyView()->setFrame({body.minX(), base - 1, body.width(), 0});
    }
    // The views have to leave their superview before the vectors are cleared; dropping these
    // pointers alone would leave the old ticks on screen.
    for (const auto& label : array_view_y_lal_) {
        label->removeFromSuperview();
    }
    for (const auto& line : array_view_y_line_) {
        line->removeFromSuperview();
    }
    array_view_y_lal_.clear();
    array_view_y_line_.clear();
    if (baseLal_) {
        baseLal_->removeFromSuperview();
        baseLal_.reset();
    }
}

// Turns the largest time in milliseconds into minutes per step and a number of steps. It has to
// run after maxNumOfTime_ is settled and before the scale is drawn.
void RecordChartView::reInitYRelationData() {
    const RecordChartScale scale = RecordChartScaleMath::reInitYRelationData(maxNumOfTime_);
    calibration_ = scale.calibration;
    calibrationTotal_ = scale.calibrationTotal;
}

float RecordChartView::postiverOfNum(float value) {
    return RecordChartScaleMath::postiverOfNum(value);
}

std::string RecordChartView::showTimeStr(float minutes) {
    return RecordChartScaleMath::showTimeStr(minutes);
}

std::shared_ptr<ui::Label> RecordChartView::addScaleLabel(double y, const std::string& text) {
    const FormMetrics m;
    const double height = m.y(20, 30);
    // Half the height is subtracted so that the text is centred on its tick; the width fills the
    // space left of the vertical axis.
    auto label =
        recordChartLabel({0, y - height / 2, verLineView_->frame().minX(), height},
                         UIColorHex::colorFontDark(), m.font(11, 13), ui::TextAlignment::Center, text);
    addSubview(label);
    return label;
}

// Expects the previous scale to be gone and the bars to be at zero height, as resetCharmView
// leaves them.
void RecordChartView::drawOriginalVerView() {
    const FormMetrics m;
    const ui::Rect axis = verLineView_->frame();
    const double usable = axis.height() - m.y(27, 44);
    // Six steps share the usable height by six, any other total by five: 300 usable points give a
    // spacing of 50 or 60. The part held back stays free above the top tick.
    const double spacing = calibrationTotal_ == 6 ? usable / 6 : usable / 5;

    double y = axis.maxY();
    char zero[16];
    std::snprintf(zero, sizeof zero, "%.2f", 0.0);
    baseLal_ = addScaleLabel(y, zero);
    // With a total of 0 the loop draws nothing and the zero label stands alone. With a step of 2
    // minutes the labels stand for 2, 4, 6 and so on.
    for (std::int32_t step = 1; step <= calibrationTotal_; ++step) {
        y -= spacing;
        array_view_y_lal_.push_back(addScaleLabel(y, showTimeStr(static_cast<float>(step) * calibration_)));
        auto line = ui::View::create({axis.minX(), y, horLineView_->frame().width(), 0.5});
        line->setBackgroundColor(charmColorLine_);
        addSubview(line);
        array_view_y_line_.push_back(std::move(line));
    }

    // A scale without a step would divide by zero here; it gives bars of height 0 instead.
    const double pointsPerMinute = calibration_ > 0 ? spacing / calibration_ : 0;
    const auto columns = array_model_;
    ui::View::animateWithDuration_animations(kRecordChartGrowSeconds, [&columns, pointsPerMinute] {
        for (const auto& column : columns) {
            // With ticks 50 points apart and 2 minutes per step, a minute is 25 points, so 180000
            // ms is 3 minutes and a bar of 75.
            const double barHeight = pointsPerMinute * column->colume_time() / 1000 / 60;
            const ui::Rect body = column->bodyView()->frame();
            // The top rises by as much as the height grows, which keeps the bottom edge on the
            // axis.
            column->bodyView()->setFrame({body.minX(), body.minY() - barHeight, body.width(), barHeight});
            const ui::Rect value = column->valueLal()->frame();
            // Moving by the same amount keeps the label on top of its bar.
            column->valueLal()->setFrame(
                {value.minX(), value.minY() - barHeight, value.width(), value.height()});
        }
    });
}

void RecordChartView::drawHasNoDataView() {
    const FormMetrics m;
    const double height = bounds().height();
    // The label is not kept in a field, so resetCharmView does not take it away.
    addSubview(recordChartLabel(
        {0, height / 2 - m.y(15, 20), ui::Screen::mainScreen().bounds().width(), m.y(30, 40)},
        ui::Color::orangeColor(), m.font(13, 16), ui::TextAlignment::Center, "No chart data available"));
}

// Reads the columns directly and leaves maxNumOfTime_ untouched; starting from 0 means that
// negative times count as 0.
std::int32_t RecordChartView::maxTimeOfColumes() const {
    std::int32_t largest = 0;
    for (const auto& column : array_model_) {
        if (column->colume_time() > largest) {
            largest = column->colume_time();
        }
    }
    return largest;
}

}  // namespace parlivo
