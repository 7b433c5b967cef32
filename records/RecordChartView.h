#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "records/LearningRecordType.h"
#include "records/RecordChartViewModel.h"

namespace parlivo {

class ModelLearningRecords;

// One student's study time per kind as a bar chart: a column per kind, a scale in minutes
// whose step follows the largest time, and bars that grow to their height.
class RecordChartView : public ui::View {
  public:
    using View::View;
    static std::shared_ptr<RecordChartView> initWithFrame(const ui::Rect& frame);
    std::string kindName() const override { return "RecordChartView"; }

    // A column per kind, in order; with no kinds, the empty scale and the no-data text.
    void initChartHorData(const std::vector<LearningRecordType>& kinds);
    // Shows the record's times (none reads 0 for every kind): the bars and the scale of the
    // record before it go first.
    void setModelOfRecords(const std::shared_ptr<ModelLearningRecords>& record);

    void initViewRect();
    void resetCharmView();
    void reInitYRelationData();
    static float postiverOfNum(float value);
    void drawOriginalVerView();
    static std::string showTimeStr(float minutes);
    void drawHasNoDataView();
    // The largest column time, 0 without columns.
    std::int32_t maxTimeOfColumes() const;

    const ui::Color& charmColorBorder() const { return charmColorBorder_; }
    void setCharmColorBorder(const ui::Color& color) { charmColorBorder_ = color; }
    const ui::Color& charmColorLine() const { return charmColorLine_; }
    void setCharmColorLine(const ui::Color& color) { charmColorLine_ = color; }
    float lineOfCharmWidth() const { return lineOfCharmWidth_; }
    void setLineOfCharmWidth(float width) { lineOfCharmWidth_ = width; }
    std::int64_t maxNumOfTime() const { return maxNumOfTime_; }
    void setMaxNumOfTime(std::int64_t milliseconds) { maxNumOfTime_ = milliseconds; }
    float calibration() const { return calibration_; }
    void setCalibration(float minutes) { calibration_ = minutes; }
    std::int32_t calibrationTotal() const { return calibrationTotal_; }
    void setCalibrationTotal(std::int32_t steps) { calibrationTotal_ = steps; }
    const std::vector<std::shared_ptr<RecordChartViewModel>>& array_model() const { return array_model_; }
    const std::shared_ptr<ui::View>& horLineView() const { return horLineView_; }
    const std::shared_ptr<ui::View>& verLineView() const { return verLineView_; }
    const std::vector<std::shared_ptr<ui::View>>& array_view_y_line() const { return array_view_y_line_; }
    const std::vector<std::shared_ptr<ui::Label>>& array_view_y_lal() const { return array_view_y_lal_; }

  protected:
    void setUp() override;

  private:
    // The bottom edge of the horizontal axis: where the bars stand.
    double chartBase() const;
    std::shared_ptr<ui::Label> addScaleLabel(double y, const std::string& text);

    ui::Color charmColorBorder_ = ui::Color::clearColor();
    ui::Color charmColorLine_ = ui::Color::clearColor();
    float lineOfCharmWidth_ = 0.5f;
    std::int64_t maxNumOfTime_ = 0;
    float calibration_ = 0;
    std::int32_t calibrationTotal_ = 0;
    std::vector<std::shared_ptr<RecordChartViewModel>> array_model_;
    std::shared_ptr<ui::View> horLineView_;
    std::shared_ptr<ui::View> verLineView_;
    std::vector<std::shared_ptr<ui::View>> array_view_y_line_;
    std::vector<std::shared_ptr<ui::Label>> array_view_y_lal_;
    // The scale's "0.00", drawn anew with every scale like its ticks.
    std::shared_ptr<ui::Label> baseLal_;
};

}  // namespace parlivo
