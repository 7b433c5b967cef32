/*
 * Builds a search result row from values handed over at construction: a circular picture on the
 * left and a single title beside it. The constructor only stores the strings, and setUp() turns
 * them into views, so setUp() has to run after the constructor has finished. There is no method to
 * refill the row, which is why the search screen makes a new cell for each result. Sizes come in
 * pairs that FormMetrics resolves, and the numbers of a pair belong together across the lines.
 */
#include "messaging/search/MessageSearchCell.h"

#include "foundation/text/NormalisedText.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UIImageViewCreation.h"
#include "foundation/views/UILabelCreation.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

MessageSearchCell::MessageSearchCell(ui::TableViewCellStyle style, std::string reuseIdentifier,
                                     std::string title, std::string avatarUrl, std::string placeholder)
    : TableViewCell(style, std::move(reuseIdentifier)),
      title_(std::move(title)),
      avatarUrl_(std::move(avatarUrl)),
      placeholder_(std::move(placeholder)) {}

void MessageSearchCell::setUp() {
    TableViewCell::setUp();
    const FormMetrics metrics;
    const double side = metrics.y(30, 44);
    // The radius is half the side in both pairs, 15 of 30 and 22 of 44, and both go through
    // metrics.y, which keeps the picture a circle. Change them together.
    avatar_ = UIImageViewCreation::
        createImageViewWithFrame_backgroundColor_image_conrnerRadius_borderWidth_borderColor(
            {metrics.x(16, 30), metrics.y(7, 8), side, side}, ui::Color::clearColor(), nullptr,
            metrics.y(15, 22), 1, ui::Color::clearColor());
    RemoteImage::setImage(avatar_, avatarUrl_, placeholder_);
    addSubview(avatar_);

    const double width = metrics.screenWidth();
    // The title shares the avatar's centre line: 2 + 40 / 2 = 7 + 30 / 2 = 22 in the first values,
    // 4 + 52 / 2 = 8 + 44 / 2 = 30 in the second. Those are half of the 44 and 60 the search
    // screen passes for its row height.
    titleLabel_ = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        {metrics.x(52, 98), metrics.y(2, 4), width - metrics.x(90, 130), metrics.y(40, 52)},
        ui::Color::clearColor(), UIColorHex::colorFontDark(), metrics.font(15, 18), ui::TextAlignment::Left,
        NormalisedText::normalised(title_));
    addSubview(titleLabel_);

    setAccessoryType(ui::TableViewCellAccessoryType::None);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

}  // namespace parlivo
