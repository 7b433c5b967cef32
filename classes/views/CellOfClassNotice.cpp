/*
 * Draws a notice row and works out its height with static methods, so a list can size a row before
 * its cell exists. The text width and the block height each come from one helper that measuring
 * and drawing share. The factory stores the notice first and then draws it.
 */
#include "classes/views/CellOfClassNotice.h"

#include <utility>

#include "foundation/text/NormalisedText.h"
#include "foundation/text/UtilMethod.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"

namespace parlivo {

namespace {

constexpr std::int32_t kCentredVertically = 1;

// The arguments 20 and 40 are twice the left offset of 10 and 20 used in drawNotice, which leaves
// equal margins on both sides.
double noticeTextWidth(const FormMetrics& metrics) {
    return metrics.screenWidth() - metrics.x(20, 40);
}

}  // namespace

std::shared_ptr<CellOfClassNotice> CellOfClassNotice::initWithStyle_reuseIdentifier_notice(
    ui::TableViewCellStyle style, const std::string& reuseIdentifier, std::shared_ptr<ModelNotice> notice) {
    auto cell = make<CellOfClassNotice>(style, reuseIdentifier);
    cell->noticeOfModel_ = std::move(notice);
    cell->drawNotice();
    return cell;
}

float CellOfClassNotice::heightOfContent(const std::string& content) {
    const FormMetrics metrics;
    const double measured =
        UtilMethod::getHeightWithWidth_text_font(noticeTextWidth(metrics), content, metrics.font(15, 18));
    const double minimum = metrics.y(30, 50);
    // The margin is added only once the text reaches the minimum. With 30 and 12, a measured 29
    // gives 30, while a measured 30 gives 42.
    return static_cast<float>(measured < minimum ? minimum : measured + metrics.y(12, 24));
}

// The added 30 or 50 is the time label's top offset plus its height in drawNotice, 5 + 25 or 10 +
// 40. Change these values together, or the row no longer fits its labels.
float CellOfClassNotice::heightOfNotice(const ModelNotice& notice) {
    return heightOfContent(notice.content()) + static_cast<float>(FormMetrics().y(30, 50));
}

void CellOfClassNotice::drawNotice() {
    // Takes out labels from an earlier drawing, which would otherwise stay underneath the new
    // ones.
    if (lal_time_) {
        lal_time_->removeFromSuperview();
    }
    if (lal_content_) {
        lal_content_->removeFromSuperview();
    }
    const FormMetrics metrics;
    const ModelNotice empty;
    const ModelNotice& notice = noticeOfModel_ ? *noticeOfModel_ : empty;
    lal_time_ =
        ui::Label::create({metrics.x(10, 20), metrics.y(5, 10), noticeTextWidth(metrics), metrics.y(25, 40)});
    lal_time_->setBackgroundColor(ui::Color::clearColor());
    lal_time_->setTextColor(UIColorHex::colorFontLight());
    lal_time_->setFont(metrics.font(15, 18));
    lal_time_->setTextAlignment(ui::TextAlignment::Left);
    lal_time_->setNumberOfLines(1);
    lal_time_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    lal_time_->setText(notice.createdTime());
    addSubview(lal_time_);

    lal_content_ = UILabelCreation::
        createVerticalLabelWithFrame_backgroundColor_textColor_font_textalignment_text_numberOfLine_verticalAlignment(
            {metrics.x(10, 20), lal_time_->frame().maxY(), noticeTextWidth(metrics),
             heightOfContent(notice.content())},
            ui::Color::clearColor(), UIColorHex::colorFontLight(), metrics.font(15, 18),
            ui::TextAlignment::Left, NormalisedText::normalised(notice.content()), 0, kCentredVertically);
    addSubview(lal_content_);
}

}  // namespace parlivo
