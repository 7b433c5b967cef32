#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace parlivo {

// One kind's study time in a teacher's student row: the kind's icon with the duration under it.
class RecordItem : public ui::View {
  public:
    using View::View;
    std::string kindName() const override { return "RecordItem"; }

    static std::shared_ptr<RecordItem> initWithFrame_icon_time_withBetween(const ui::Rect& frame,
                                                                           const std::string& icon,
                                                                           std::int32_t time, float between);

    // Whole seconds under a minute, whole minutes under an hour, else whole hours.
    std::string timeStr() const;

    const std::string& iconStr() const { return iconStr_; }
    std::int32_t timeNum() const { return timeNum_; }
    const std::shared_ptr<ui::ImageView>& icon_imgv() const { return icon_imgv_; }
    void setIcon_imgv(std::shared_ptr<ui::ImageView> icon) { icon_imgv_ = std::move(icon); }
    const std::shared_ptr<ui::Label>& time_lal() const { return time_lal_; }
    void setTime_lal(std::shared_ptr<ui::Label> label) { time_lal_ = std::move(label); }

  private:
    std::string iconStr_;
    std::int32_t timeNum_ = 0;
    std::shared_ptr<ui::ImageView> icon_imgv_;
    std::shared_ptr<ui::Label> time_lal_;
};

}  // namespace parlivo
