#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace parlivo {

// One column of the learning-record chart: a kind of study time, its time, and the title,
// bar and value views that show it.
class RecordChartViewModel {
  public:
    // A column of the kind with its title and colour and no time.
    static std::shared_ptr<RecordChartViewModel> initWithType(std::uint64_t kind);
    // "音频", "动画", "语音评测", "辅助翻译", "重点词汇" for kinds 0 … 4; "" for any other.
    static std::string columeName(std::uint64_t kind);
    // The bar colour of the kind; clear for a kind without a column title.
    static ui::Color columeColor(std::uint64_t kind);

    float colume_value() const { return colume_value_; }
    void setColume_value(float minutes) { colume_value_ = minutes; }
    std::int32_t colume_time() const { return colume_time_; }
    // Also the minutes, in single precision as the chart always showed them.
    void setColume_time(std::int32_t milliseconds);
    std::int32_t colume_index() const { return colume_index_; }
    void setColume_index(std::int32_t index) { colume_index_ = index; }
    const std::string& colume_name() const { return colume_name_; }
    void setColume_name(std::string name) { colume_name_ = std::move(name); }
    const ui::Color& colume_color() const { return colume_color_; }
    void setColume_color(const ui::Color& color) { colume_color_ = color; }
    std::uint64_t recordKindSType() const { return recordKindSType_; }
    void setRecordKindSType(std::uint64_t kind) { recordKindSType_ = kind; }

    const std::shared_ptr<ui::Label>& titleLal() const { return titleLal_; }
    void setTitleLal(std::shared_ptr<ui::Label> label) { titleLal_ = std::move(label); }
    const std::shared_ptr<ui::View>& bodyView() const { return bodyView_; }
    void setBodyView(std::shared_ptr<ui::View> view) { bodyView_ = std::move(view); }
    const std::shared_ptr<ui::Label>& valueLal() const { return valueLal_; }
    void setValueLal(std::shared_ptr<ui::Label> label) { valueLal_ = std::move(label); }

    const ui::Rect& frameOfTitle() const { return frameOfTitle_; }
    void setFrameOfTitle(const ui::Rect& frame) { frameOfTitle_ = frame; }
    const ui::Rect& frameOfValue() const { return frameOfValue_; }
    void setFrameOfValue(const ui::Rect& frame) { frameOfValue_ = frame; }
    const ui::Rect& frameOfBody() const { return frameOfBody_; }
    void setFrameOfBody(const ui::Rect& frame) { frameOfBody_ = frame; }

  private:
    float colume_value_ = 0;
    std::int32_t colume_time_ = 0;
    std::int32_t colume_index_ = 0;
    std::string colume_name_;
    ui::Color colume_color_ = ui::Color::clearColor();
    std::uint64_t recordKindSType_ = 0;
    std::shared_ptr<ui::Label> titleLal_;
    std::shared_ptr<ui::View> bodyView_;
    std::shared_ptr<ui::Label> valueLal_;
    ui::Rect frameOfTitle_;
    ui::Rect frameOfValue_;
    ui::Rect frameOfBody_;
};

}  // namespace parlivo
