/*
 * Lays out a table row with a unit's name on the left and its download time on the right, then
 * fills it from a download model. The labels are made once in setUp, so configWithModel needs
 * setUp to have run and only replaces their texts.
 */
#include "download/views/DownloadRecordCell.h"

#include "foundation/text/NSDateFormatterCategory.h"
#include "foundation/views/UIColorHex.h"
#include "library/ModelBookStoreShare.h"
#include "platform/ui/Screen.h"

namespace parlivo {

void DownloadRecordCell::setUp() {
    TableViewCell::setUp();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    const bool large = screen.size.height >= 1024;
    // The date column's width is taken off the name's: on a 320-point-wide small screen the name
    // spans 15 to 190 and the date ends 10 points before the right edge.
    const double dateWidth = large ? 200 : 130;

    bookNameLabel_ = ui::Label::create({15, 0, screen.size.width - dateWidth - 15, 44});
    bookNameLabel_->setNumberOfLines(2);
    bookNameLabel_->setFont(ui::Font::systemFontOfSize(large ? 15 : 12));
    bookNameLabel_->setTextColor(UIColorHex::colorWithHexString("333333"));
    contentView()->addSubview(bookNameLabel_);

    dateLabel_ = ui::Label::create({screen.size.width - 10 - dateWidth, 0, dateWidth, 44});
    dateLabel_->setTextAlignment(ui::TextAlignment::Right);
    dateLabel_->setBackgroundColor(ui::Color::clearColor());
    dateLabel_->setTextColor(UIColorHex::colorWithHexString("dadada"));
    dateLabel_->setFont(ui::Font::systemFontOfSize(large ? 13 : 10));
    contentView()->addSubview(dateLabel_);
}

void DownloadRecordCell::configWithModel(const ModelBookStoreUnitDownload& model) {
    // Only the first book found is used; with no match the unit name stands alone, which also
    // keeps front() off an empty list.
    const auto books = ModelBookStoreShare::selectByProperty_propertyValue("bookId", model.bookId());
    bookNameLabel_->setText(books.empty() ? model.unitName()
                                          : books.front()->bookName() + "(" + model.unitName() + ")");
    dateLabel_->setText(
        NSDateFormatterCategory::defaultDateFormatter().stringFromDate(model.timeStampDownload()));
}

}  // namespace parlivo
