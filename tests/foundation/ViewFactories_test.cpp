/*
 * Builds views, layers, layouts and images through the creation helpers and reads the given values
 * back from the results. The constants are shared by the tests, and expectRoundedBorder() and
 * expectLabel() hold the checks that several factories have in common. The tests also pin down
 * what a factory sets without being asked, such as clipping, content mode and line breaking,
 * because callers come to depend on it. ListScreen plays the screen behind a list and shows that a
 * table does not keep it alive.
 */
#include <gtest/gtest.h>

#include "foundation/views/CAShapeLayerCreation.h"
#include "foundation/views/UIButtonCreations.h"
#include "foundation/views/UICollectionViewCreation.h"
#include "foundation/views/UICollectionViewFlowLayoutCreation.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UIImageScale.h"
#include "foundation/views/UIImageViewCreation.h"
#include "foundation/views/UILabelCreation.h"
#include "foundation/views/UIScrollViewCreation.h"
#include "foundation/views/UISegmentedControlCreation.h"
#include "foundation/views/UITableViewCreation.h"
#include "foundation/views/UITextFieldCreation.h"
#include "foundation/views/UIViewCreation.h"

namespace parlivo {
namespace {

using ui::Color;
using ui::ContentMode;
using ui::ControlStateNormal;
using ui::Font;
using ui::LineBreakMode;
using ui::Rect;
using ui::TextAlignment;

// Four different numbers, so a frame whose parts were mixed up fails the comparison.
const Rect kFrame{10, 20, 120, 40};
// Background, text and border use three different palette colours, so a factory that passes one in
// place of another is caught.
const Color kBackground = UIColorHex::colorMainBg();
const Color kText = UIColorHex::colorFontDark();
const Color kBorder = UIColorHex::colorNaviLine();
// This equals a button's default title font, so it cannot prove that a button factory applied its
// font argument. The button test uses bold 18 for that.
const Font kFont = Font::systemFontOfSize(15);

// Distinct values, so that swapped arguments show.
void expectRoundedBorder(const ui::View& view) {
    // The expected numbers are fixed here, so callers must create their view with radius 5, width
    // 0.5 and kBorder. Clipping is part of the check because, as in UIKit, a corner radius alone
    // does not cut off content that reaches into the corners.
    EXPECT_TRUE(view.clipsToBounds());
    EXPECT_EQ(view.layer().cornerRadius(), 5);
    EXPECT_EQ(view.layer().borderWidth(), 0.5);
    EXPECT_EQ(view.layer().borderColor(), kBorder);
}

// Frame, colours and font are compared with the shared constants, so the label must have been
// created with them; only text and alignment vary. Taking the base type lets the check serve the
// special labels as well.
void expectLabel(const ui::Label& label, const std::string& text, TextAlignment alignment) {
    EXPECT_EQ(label.frame(), kFrame);
    EXPECT_EQ(label.backgroundColor(), kBackground);
    EXPECT_EQ(label.textColor(), kText);
    EXPECT_EQ(label.font(), kFont);
    EXPECT_EQ(label.textAlignment(), alignment);
    EXPECT_EQ(label.text(), text);
}

TEST(ViewFactoriesTest, Labels) {
    auto plain = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        kFrame, kBackground, kText, kFont, TextAlignment::Center, "课本");
    expectLabel(*plain, "课本", TextAlignment::Center);
    // The plain factory leaves the label at one line and unclipped, while the rounded one at the
    // end of this test changes both.
    EXPECT_EQ(plain->numberOfLines(), 1);
    EXPECT_FALSE(plain->clipsToBounds());

    auto lines =
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_numberOfLine(
            kFrame, kBackground, kText, kFont, TextAlignment::Right, "a b c", 3);
    expectLabel(*lines, "a b c", TextAlignment::Right);
    EXPECT_EQ(lines->numberOfLines(), 3);
    // Text that needs more than the three lines ends in an ellipsis.
    EXPECT_EQ(lines->lineBreakMode(), LineBreakMode::TruncateTail);

    auto lined = UILabelCreation::
        createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_lineType_lineColor(
            kFrame, kBackground, kText, kFont, TextAlignment::Left, "¥12", 2, Color::redColor());
    expectLabel(*lined, "¥12", TextAlignment::Left);
    // The line type is a number like the line count of the factory above, so it is read back
    // through its own accessor.
    EXPECT_EQ(lined->lineType(), 2);
    EXPECT_EQ(lined->lineColor(), Color::redColor());

    auto vertical = UILabelCreation::
        createVerticalLabelWithFrame_backgroundColor_textColor_font_textalignment_text_numberOfLine_verticalAlignment(
            kFrame, kBackground, kText, kFont, TextAlignment::Left, "top", 2,
            MyVerticalLable::VerticalAlignmentTop);
    expectLabel(*vertical, "top", TextAlignment::Left);
    EXPECT_EQ(vertical->numberOfLines(), 2);
    EXPECT_EQ(vertical->lineBreakMode(), LineBreakMode::TruncateTail);
    // The vertical placement is separate from the horizontal alignment that expectLabel() has just
    // compared; both have to arrive.
    EXPECT_EQ(vertical->verticalAlignment(), MyVerticalLable::VerticalAlignmentTop);

    auto rounded = UILabelCreation::
        createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_conrnerRadius_borderWidth_borderColor(
            kFrame, kBackground, kText, kFont, TextAlignment::Center, "tag", 5, 0.5, kBorder);
    expectLabel(*rounded, "tag", TextAlignment::Center);
    // Zero means no limit on the number of lines, so together with word wrapping the text may use
    // the whole height of the label.
    EXPECT_EQ(rounded->numberOfLines(), 0);
    EXPECT_EQ(rounded->lineBreakMode(), LineBreakMode::WordWrap);
    expectRoundedBorder(*rounded);
}

TEST(ViewFactoriesTest, ViewsAndScrollViews) {
    auto plain = UIViewCreation::createViewWithFrame_backgroundColor(kFrame, kBackground);
    EXPECT_EQ(plain->frame(), kFrame);
    EXPECT_EQ(plain->backgroundColor(), kBackground);
    EXPECT_FALSE(plain->clipsToBounds());
    // A missing colour must stay missing and not turn into some default colour.
    EXPECT_EQ(UIViewCreation::createViewWithFrame_backgroundColor(kFrame, std::nullopt)->backgroundColor(),
              std::nullopt);

    auto rounded = UIViewCreation::createViewWithFrame_backgroundColor_conrnerRadius_borderWidth_borderColor(
        kFrame, kBackground, 5, 0.5, kBorder);
    EXPECT_EQ(rounded->frame(), kFrame);
    expectRoundedBorder(*rounded);

    // The content differs from the frame's size in width, 640 against 120, so a factory that
    // passed on the frame's size would fail.
    auto scroll = UIScrollViewCreation::creatScrollViewWithFrame_backgroundColor_contentSize(
        kFrame, kBackground, {640, 40});
    EXPECT_EQ(scroll->frame(), kFrame);
    EXPECT_EQ(scroll->backgroundColor(), kBackground);
    EXPECT_EQ(scroll->contentSize(), ui::Size(640, 40));
}

TEST(ViewFactoriesTest, TextField) {
    // Placeholder and text are neighbouring strings in the argument list, where the compiler
    // cannot notice a swap; different values make the test notice it.
    auto field = UITextFieldCreation::
        createTextFieldWithFrame_backgroundColor_borderStyle_placeholder_text_textColor_font_textalignment(
            kFrame, kBackground, ui::TextField::BorderStyle::RoundedRect, "请输入手机号", "138", kText, kFont,
            TextAlignment::Center);
    EXPECT_EQ(field->frame(), kFrame);
    EXPECT_EQ(field->backgroundColor(), kBackground);
    EXPECT_EQ(field->borderStyle(), ui::TextField::BorderStyle::RoundedRect);
    EXPECT_EQ(field->placeholder(), "请输入手机号");
    EXPECT_EQ(field->text(), "138");
    EXPECT_EQ(field->textColor(), kText);
    EXPECT_EQ(field->font(), kFont);
    EXPECT_EQ(field->textAlignment(), TextAlignment::Center);
}

TEST(ViewFactoriesTest, Buttons) {
    const ui::ImagePtr image = ui::Image::imageWithSize({20, 20}, "icon");
    auto withImage =
        UIButtonCreations::createButtonwithFrame_backgroundColor_image(kFrame, kBackground, image);
    EXPECT_EQ(withImage->buttonType(), ui::Button::Type::Custom);
    EXPECT_EQ(withImage->frame(), kFrame);
    EXPECT_EQ(withImage->backgroundColor(), kBackground);
    // Compared by pointer: the button has to hold this very image and not a copy.
    EXPECT_EQ(withImage->imageForState(ControlStateNormal), image);
    EXPECT_EQ(withImage->imageView()->contentMode(), ContentMode::ScaleAspectFill);

    auto titled = UIButtonCreations::createButtonwithFrame_backgroundColor_titleColor_title(
        kFrame, kBackground, kText, "登录");
    EXPECT_EQ(titled->buttonType(), ui::Button::Type::Custom);
    EXPECT_EQ(titled->titleForState(ControlStateNormal), "登录");
    EXPECT_EQ(titled->titleColorForState(ControlStateNormal), kText);
    EXPECT_EQ(titled->titleLabel()->font(), Font::systemFontOfSize(15));  // the button's default

    // Differs from the default 15-point font in size and weight, so a factory that dropped the
    // argument fails.
    const Font bold = Font::boldSystemFontOfSize(18);
    auto withFont = UIButtonCreations::createButtonwithFrame_backgroundColor_titleColor_font_title(
        kFrame, kBackground, kText, bold, "注册");
    EXPECT_EQ(withFont->titleLabel()->font(), bold);
    EXPECT_EQ(withFont->titleForState(ControlStateNormal), "注册");
    EXPECT_EQ(withFont->titleColorForState(ControlStateNormal), kText);
    EXPECT_FALSE(withFont->clipsToBounds());

    auto rounded = UIButtonCreations::
        createButtonwithFrame_backgroundColor_titleColor_font_title_conrnerRadius_borderWidth_borderColor(
            kFrame, kBackground, kText, bold, "确定", 5, 0.5, kBorder);
    EXPECT_EQ(rounded->titleLabel()->font(), bold);
    EXPECT_EQ(rounded->titleForState(ControlStateNormal), "确定");
    expectRoundedBorder(*rounded);

    // This variant takes no title, title colour or font, so only the frame, the background and the
    // border are compared.
    auto plainRounded =
        UIButtonCreations::createButtonwithFrame_backgroundColor_conrnerRadius_borderWidth_borderColor(
            kFrame, kBackground, 5, 0.5, kBorder);
    EXPECT_EQ(plainRounded->frame(), kFrame);
    EXPECT_EQ(plainRounded->backgroundColor(), kBackground);
    expectRoundedBorder(*plainRounded);
}

TEST(ViewFactoriesTest, ImageViews) {
    const ui::ImagePtr image = ui::Image::imageWithSize({20, 20}, "cover");
    auto filled =
        UIImageViewCreation::createImageViewWithFrame_backgroundColor_image(kFrame, kBackground, image);
    EXPECT_EQ(filled->frame(), kFrame);
    EXPECT_EQ(filled->backgroundColor(), kBackground);
    EXPECT_EQ(filled->image(), image);
    // Filling keeps the proportions, so the 20 by 20 image needs a factor of 6 to cover 120 by 40
    // and becomes 120 by 120. Clipping cuts off the 80 points of height that stick out; without it
    // they would be drawn over the neighbouring views.
    EXPECT_TRUE(filled->clipsToBounds());
    EXPECT_EQ(filled->contentMode(), ContentMode::ScaleAspectFill);

    auto rounded = UIImageViewCreation::
        createImageViewWithFrame_backgroundColor_image_conrnerRadius_borderWidth_borderColor(
            kFrame, kBackground, image, 5, 0.5, kBorder);
    EXPECT_EQ(rounded->image(), image);
    expectRoundedBorder(*rounded);
    // Unlike the variant above, this one stretches the image to the frame: 6 times in width but
    // only 2 times in height. Switching a caller from one to the other changes how its picture
    // looks.
    EXPECT_EQ(rounded->contentMode(), ContentMode::ScaleToFill);
}

TEST(ViewFactoriesTest, SegmentedControl) {
    const Color tint = UIColorHex::colorNaviTintBg();
    // Index 1 is chosen over 0 so that a factory which always selects the first segment fails.
    auto control =
        UISegmentedControlCreation::createSegmentWithFrame_nameArray_backgroundColor_tintColor_selectedIndex(
            kFrame, {"日", "周", "月"}, kBackground, tint, 1);
    EXPECT_EQ(control->frame(), kFrame);
    // The title at index 2 is read next, which needs all three segments.
    ASSERT_EQ(control->numberOfSegments(), 3u);
    EXPECT_EQ(control->titleForSegmentAtIndex(2), "月");
    EXPECT_EQ(control->backgroundColor(), kBackground);
    EXPECT_EQ(control->tintColor(), tint);
    EXPECT_EQ(control->selectedSegmentIndex(), 1);

    // Two names allow the indices 0 and 1. An index of 5 must leave nothing selected, not fall
    // back to the last segment.
    auto none =
        UISegmentedControlCreation::createSegmentWithFrame_nameArray_backgroundColor_tintColor_selectedIndex(
            kFrame, {"日", "周"}, kBackground, tint, 5);
    EXPECT_EQ(none->selectedSegmentIndex(), ui::SegmentedControl::kNoSegment);
}

TEST(ViewFactoriesTest, ShapeLayers) {
    auto line = CAShapeLayerCreation::createLineWithStartPoint_endPoint_color_lineWidth({0, 10}, {100, 10},
                                                                                        kBorder, 0.5);
    EXPECT_EQ(line->path(), ui::Path::line({0, 10}, {100, 10}));
    EXPECT_EQ(line->strokeColor(), kBorder);
    EXPECT_EQ(line->lineWidth(), 0.5);
    // The given width belongs to the stroke of the path. The layer's own border would draw a box
    // around its bounds, so it must stay at zero.
    EXPECT_EQ(line->borderWidth(), 0);

    // Line width and corner radius are neighbouring numbers, so 2 and 6 make a swap visible. The
    // radius becomes part of the path and is therefore checked there, not on the layer.
    auto rect = CAShapeLayerCreation::createRect_fillColor_strokColor_lineWidth_cornerRadius(
        {0, 0, 80, 30}, kBackground, kBorder, 2, 6);
    EXPECT_EQ(rect->path(), ui::Path::roundedRect({0, 0, 80, 30}, 6));
    EXPECT_EQ(rect->fillColor(), kBackground);
    EXPECT_EQ(rect->strokeColor(), kBorder);
    EXPECT_EQ(rect->lineWidth(), 2);

    // In Core Animation a shape layer fills with black unless told otherwise, so a missing fill
    // colour has to be passed on and not skipped; otherwise the outline would turn into a solid
    // box.
    auto outline = CAShapeLayerCreation::createRect_fillColor_strokColor_lineWidth_cornerRadius(
        {0, 0, 80, 30}, std::nullopt, kBorder, 1, 0);
    EXPECT_EQ(outline->fillColor(), std::nullopt);
}

// A screen is usually both the delegate and the data source of its list.
class ListScreen : public ui::TableViewDelegate,
                   public ui::TableViewDataSource,
                   public ui::CollectionViewDelegate,
                   public ui::CollectionViewDataSource {
  public:
    // With no rows or items to show, a list has no reason to ask for cells, which is why the cell
    // methods can answer null.
    int tableView_numberOfRowsInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView&,
                                                                       const ui::IndexPath&) override {
        return nullptr;
    }
    int collectionView_numberOfItemsInSection(ui::CollectionView&, int) override { return 0; }
    std::shared_ptr<ui::CollectionViewCell> collectionView_cellForItemAtIndexPath(
        ui::CollectionView&, const ui::IndexPath&) override {
        return nullptr;
    }
};

TEST(ViewFactoriesTest, TablesHoldTheirDelegateAndDataSourceWeakly) {
    // One object serves in both roles, and this variable is its only lasting owner, which the end
    // of the test depends on.
    auto screen = std::make_shared<ListScreen>();
    auto plain = UITableViewCreation::createTableViewWithFrame_style_backgroundColor_delegate_dataSource(
        kFrame, ui::TableViewStyle::Grouped, kBackground, screen, screen);
    EXPECT_EQ(plain->frame(), kFrame);
    EXPECT_EQ(plain->style(), ui::TableViewStyle::Grouped);
    EXPECT_EQ(plain->backgroundColor(), kBackground);
    EXPECT_EQ(plain->delegate(), screen);
    EXPECT_EQ(plain->dataSource(), screen);

    // The style differs from the table above, so a factory with a fixed style fails one of the two
    // checks. Zero insets let the separators run from edge to edge.
    auto separated = UITableViewCreation::
        createTableViewWithFrame_style_backgroundColor_delegate_dataSource_separatorColor_separatorInset(
            kFrame, ui::TableViewStyle::Plain, kBackground, screen, screen, kBorder, {0, 0, 0, 0});
    EXPECT_EQ(separated->style(), ui::TableViewStyle::Plain);
    EXPECT_EQ(separated->dataSource(), screen);
    EXPECT_EQ(separated->separatorColor(), kBorder);
    EXPECT_EQ(separated->separatorInset(), ui::EdgeInsets(0, 0, 0, 0));

    // With its last owner gone the screen is destroyed, and both references read as null. The
    // separated table is still alive here, so a strong reference in either table would fail these
    // checks. In a screen that owns its table, such a reference would form a cycle and neither
    // would be freed.
    screen.reset();
    EXPECT_EQ(plain->delegate(), nullptr);
    EXPECT_EQ(plain->dataSource(), nullptr);
}

TEST(ViewFactoriesTest, CollectionViews) {
    // minimumY becomes the line spacing and minimumX the spacing between items, and 8 and 4 make a
    // swap visible. The mapping ignores the direction: when scrolling is horizontal the lines are
    // columns, so the 8 then separates them sideways.
    auto layout = UICollectionViewFlowLayoutCreation::
        createCollectionViewFlowLayoutWithScrollDirection_minimumY_minimumX(
            ui::CollectionViewScrollDirection::Horizontal, 8, 4);
    EXPECT_EQ(layout->scrollDirection(), ui::CollectionViewScrollDirection::Horizontal);
    EXPECT_EQ(layout->minimumLineSpacing(), 8);
    EXPECT_EQ(layout->minimumInteritemSpacing(), 4);

    auto screen = std::make_shared<ListScreen>();
    auto collection = UICollectionViewCreation::
        createCollectionViewWithFrame_collectionViewLayout_backgroundColor_delegate_dataSource(
            kFrame, layout, kBackground, screen, screen);
    EXPECT_EQ(collection->frame(), kFrame);
    // The view must hold the given layout itself, so that changes the caller makes to it later
    // reach the view.
    EXPECT_EQ(collection->collectionViewLayout(), layout);
    EXPECT_EQ(collection->backgroundColor(), kBackground);
    EXPECT_EQ(collection->delegate(), screen);
    EXPECT_EQ(collection->dataSource(), screen);
}

TEST(ViewFactoriesTest, ScaledImageHasTheNewSizeAtScaleOne) {
    const ui::ImagePtr source = ui::Image::imageWithSize({40, 20}, "banner");
    // Width grows by 100 / 40 = 2.5 and height by 30 / 20 = 1.5, so the image takes the asked size
    // exactly and does not keep its proportions.
    const ui::ImagePtr scaled = UIImageScale::OriginImage_scaleToSize(source, {100, 30});
    ASSERT_NE(scaled, nullptr);
    EXPECT_NE(scaled, source);
    EXPECT_EQ(scaled->size(), ui::Size(100, 30));
    // At scale 1 a point is one pixel, so the result has 100 by 30 pixels whatever the screen's
    // density.
    EXPECT_EQ(scaled->scale(), 1);
    EXPECT_EQ(source->size(), ui::Size(40, 20));

    // A missing source still gives an image of the asked size, so a caller cannot detect it by
    // comparing the result with null.
    const ui::ImagePtr blank = UIImageScale::OriginImage_scaleToSize(nullptr, {10, 10});
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->size(), ui::Size(10, 10));
}

}  // namespace
}  // namespace parlivo
