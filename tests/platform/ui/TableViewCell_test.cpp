/*
 * Checks where a table cell puts its content view, labels and accessory, and how selection and
 * highlighting show. The first test runs a table of cases, each with a style, a height and a
 * function that fills the cell, and compares frames after one layout pass. The second follows one
 * cell through accessory changes, selection, highlighting and reuse.
 */
#include "platform/ui/TableViewCell.h"

#include <functional>

#include <gtest/gtest.h>

#include "tests/support/SandboxTest.h"

namespace parlivo::ui {
namespace {

using TableViewCellTest = parlivo::testing::SandboxTest;

TEST_F(TableViewCellTest, StylesPlaceTheImageLabelsAndAccessory) {
    struct Case {
        const char* name;
        TableViewCellStyle style;
        double height;
        std::function<void(TableViewCell&)> fill;
        Rect content;
        Rect text;
        Rect detail;  // empty when the style has no detail label
    };
    // In each case the accessory narrows the content view first, and the labels are then placed
    // inside what is left, 15 points from its edges.
    const std::vector<Case> cases{
        {"default with image and disclosure",
         TableViewCellStyle::Default,
         44,
         [](TableViewCell& cell) {
             cell.textLabel()->setText("Hello");
             // The image takes x 15 to 45, and another 15 points put the text at 60; it ends at
             // 287 - 15 = 272, hence the width of 212.
             cell.imageView()->setImage(Image::imageWithSize({30, 30}, "icon"));
             cell.setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
         },
         {0, 0, 287, 44},
         {60, 0, 212, 44},
         {}},
        {"value 1 with checkmark",
         TableViewCellStyle::Value1,
         44,
         [](TableViewCell& cell) {
             cell.textLabel()->setText("Name");
             // The detail text is held to the right: 230 + 36 = 266, which is 15 short of the
             // content's 281.
             cell.detailTextLabel()->setText("12人");
             cell.setAccessoryType(TableViewCellAccessoryType::Checkmark);
         },
         {0, 0, 281, 44},
         {15, 0, 40, 44},
         {230, 0, 36, 44}},
        {"subtitle",
         TableViewCellStyle::Subtitle,
         60,
         [](TableViewCell& cell) {
             cell.textLabel()->setText("Title");
             // The two lines are centred together: (60 - 21 - 15) / 2 = 12, and the detail follows
             // at 12 + 21 = 33.
             cell.detailTextLabel()->setText("Sub");
         },
         {0, 0, 320, 60},
         {15, 12, 290, 21},
         {15, 33, 290, 15}},
        {"subtitle without detail",
         TableViewCellStyle::Subtitle,
         44,
         [](TableViewCell& cell) {
             cell.textLabel()->setText("Title");
             // The label is asked for but gets no text, so its height is 0 and the title is
             // centred alone at (44 - 21) / 2 = 11.5.
             cell.detailTextLabel();
         },
         {0, 0, 320, 44},
         {15, 11.5, 290, 21},
         {15, 32.5, 290, 0}},
        {"value 2 with an accessory view",
         TableViewCellStyle::Value2,
         44,
         [](TableViewCell& cell) {
             cell.textLabel()->setText("老师");
             cell.detailTextLabel()->setText("王");
             cell.setAccessoryType(TableViewCellAccessoryType::Checkmark);  // the view wins
             // The content loses the view's 30 points plus 25 of spacing: 320 - 55 = 265.
             cell.setAccessoryView(View::create({0, 0, 30, 20}));
         },
         {0, 0, 265, 44},
         {15, 0, 70.5, 44},
         {91.5, 0, 158.5, 44}},
    };
    for (const Case& c : cases) {
        auto cell = TableViewCell::create(c.style, "cell");
        // The frame has to be set before the layout pass, since the expected positions derive from
        // this width and height.
        cell->setFrame({0, 0, 320, c.height});
        c.fill(*cell);
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->contentView()->frame(), c.content) << c.name;
        EXPECT_EQ(cell->textLabel()->frame(), c.text) << c.name;
        if (c.style == TableViewCellStyle::Default) {
            EXPECT_EQ(cell->detailTextLabel(), nullptr) << c.name;
        } else {
            EXPECT_EQ(cell->detailTextLabel()->frame(), c.detail) << c.name;
        }
    }
}

TEST_F(TableViewCellTest, AccessoryFramesAndStateWords) {
    auto cell = TableViewCell::create(TableViewCellStyle::Default, "");
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    cell->layoutIfNeeded();
    // The accessory is the last subview. It ends at 297 + 8 = 305, 15 from the right edge, and is
    // centred at (44 - 13) / 2 = 15.5.
    EXPECT_EQ(cell->subviews().back()->frame(), (Rect{297, 15.5, 8, 13}));

    auto selectedBackground = View::create();
    cell->setSelectedBackgroundView(selectedBackground);
    cell->setAccessoryType(TableViewCellAccessoryType::Checkmark);
    EXPECT_TRUE(selectedBackground->isHidden());
    cell->setSelected_animated(true, true);
    cell->setHighlighted(true);
    EXPECT_FALSE(selectedBackground->isHidden());
    EXPECT_TRUE(cell->textLabel()->isHighlighted());
    ViewDescription description;
    cell->describe(description);
    // The comparison covers the order of the words as well as their presence.
    EXPECT_EQ(description.states,
              (std::vector<std::string>{"selected", "highlighted", "accessory=checkmark"}));
    EXPECT_TRUE(description.texts.empty());  // the labels describe themselves

    // Switching the style to None takes the visible signs away at once, from the background and
    // the label alike.
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    EXPECT_TRUE(selectedBackground->isHidden());
    EXPECT_FALSE(cell->textLabel()->isHighlighted());

    cell->prepareForReuse();
    EXPECT_FALSE(cell->isSelected());
    EXPECT_FALSE(cell->isHighlighted());
}

}  // namespace
}  // namespace parlivo::ui
