/*
 * Shows rows of setting cells in a real table and checks what the cells display, where their parts
 * lie and which actions they send. A test describes its rows as Values and opens a
 * SettingRowsScreen, whose kit table turns them into one section and creates the cells by class
 * name. Tests then fetch live cells by row number, drive them with taps, scrolls and typing, and
 * read the labels, frames or recorded actions. Several tests replace the rows or scroll far down
 * on purpose, so that a cell already used for one row has to show another without leftovers.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/TinyMedia.h"
#include "messaging/session/KOVACardPortraitCell.h"
#include "messaging/views/settingcells/AppUserSettingCell.h"
#include "messaging/views/settingcells/KOVASettingCheckCell.h"
#include "messaging/views/settingcells/KOVASettingPortraitCell.h"
#include "messaging/views/settingcells/KOVASettingSwitcherCell.h"
#include "messaging/views/settingcells/KOVATextSettingCell.h"
#include "messaging/views/settingcells/SettingCellClasses.h"
#include "platform/core/FileIo.h"
#include "platform/core/Value.h"
#include "platform/im/ImLocalService.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

// A settings screen of the messaging kind: one section of rows the test sets, shown by the
// kit table, and the actions its controls and rows sent.
class SettingRowsScreen : public ui::ViewController, public ui::TextFieldDelegate {
  public:
    explicit SettingRowsScreen(std::vector<Value> rows) : rows_(std::move(rows)) {}

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        registerSettingCellClasses();
        // Captured weakly because the screen owns the kit table that is given this closure; a
        // strong capture could keep the two alive through each other. The closure reads rows_ when
        // it runs, which is how rows replaced later reach the table on a reload.
        std::weak_ptr<SettingRowsScreen> weakSelf = sharedAs<SettingRowsScreen>();
        kitTable_ = ChatKitTable::initWithTableData([weakSelf] {
            const auto self = weakSelf.lock();
            return self ? ChatKitTableSection::sectionsWithData(Value::array({{{"row", Value(self->rows_)}}}))
                        : std::vector<ChatKitTableSection>();
        });
        // The sending cell is kept as a shared pointer, so a test can still compare it with the
        // cell it tapped after the table has moved on. The handler holds a plain this and relies
        // on the screen being alive whenever an action is sent.
        kitTable_->setActionHandler([this](const std::string& action, ui::TableViewCell& cell) {
            actions.emplace_back(action, cell.sharedAs<ui::TableViewCell>());
        });
        table_ = ui::TableView::create(view()->bounds());
        table_->setDataSource(kitTable_);
        table_->setDelegate(kitTable_);
        view()->addSubview(table_);
    }

    // Needs a loaded view, since table_ is created in viewDidLoad and is null before. Tests settle
    // the driver after this call before they read cells again.
    void setRows(std::vector<Value> rows) {
        rows_ = std::move(rows);
        table_->reloadData();
    }
    const std::shared_ptr<ui::TableView>& table() const { return table_; }
    // Looks only in section 0, the one section there is. The cast gives null when the row's cell
    // is of another class, so asking for a base class such as SettingPortraitCell lets one loop
    // cover several cell classes.
    template <class Cell>
    std::shared_ptr<Cell> cellAt(int row) const {
        return std::dynamic_pointer_cast<Cell>(table_->cellForRowAtIndexPath({0, row}));
    }

    // Action names with the cells that sent them, in the order sent. Nothing here empties the
    // list, so a test that checks in two stages clears it in between.
    std::vector<std::pair<std::string, std::shared_ptr<ui::TableViewCell>>> actions;

  private:
    std::vector<Value> rows_;
    std::shared_ptr<ChatKitTable> kitTable_;
    std::shared_ptr<ui::TableView> table_;
};

class SettingCellsTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        // The base set-up runs first because the lines below already use the home folder and the
        // provider.
        MessagingScreenTest::SetUp();
        const std::string images = home() + "/setting-images";
        std::filesystem::create_directories(images);
        const auto png = testing::tinyPng(22, 22, 0, 0, 255);
        // 22 pixels in an @2x file make a picture of 11 points, the check box size that the frame
        // check in the first test counts on.
        fileio::writeFileAtomically(images + "/icon_checkbox_background@2x.png",
                                    std::string(png.begin(), png.end()), 0644);
        ui::Image::setImagesFolderForTesting(images);
        // Rows that carry only the account id "bob" get this name from the provider; a test that
        // assigns userNames anew loses it.
        provider->userNames["bob"] = "Bob Li";
    }

    std::shared_ptr<SettingRowsScreen> open(std::vector<Value> rows) {
        return show(std::make_shared<SettingRowsScreen>(std::move(rows)));
    }
};

// A default-constructed Value, used for a key that is present but holds null. Rows that leave a
// key out altogether test a different case.
const Value kNullMarker;

// Turns a missing image into a printable word, so the case tables can expect "no image" with the
// same string comparison as a named one.
std::string settingImageName(const ui::ImagePtr& image) {
    return image ? image->name() : "(none)";
}

// Puts one row of each kind on a single screen; the row numbers used below are positions in this
// list. Portrait cells fill rows 0 to 3, and the switch, check box and text field follow as 4, 5
// and 6.
TEST_F(SettingCellsTest, EachCellShowsTheValuesOfItsRow) {
    const auto screen = open({
        {{"cellClass", "AppUserSettingCell"},
         {"title", "小明"},
         {"detailTitle", "xiaoming"},
         {"extraInfo", kNullMarker}},
        {{"cellClass", "AppUserSettingCell"},
         {"title", kNullMarker},
         {"detailTitle", kNullMarker},
         {"extraInfo", kNullMarker}},
        {{"cellClass", "KOVASettingPortraitCell"},
         {"title", "T"},
         {"detailTitle", "D"},
         {"extraInfo", "bob"}},
        {{"cellClass", "KOVASettingPortraitCell"}, {"title", "T"}, {"detailTitle", "D"}},
        {{"cellClass", "KOVASettingSwitcherCell"},
         {"title", "消息提醒"},
         {"detailTitle", "开"},
         {"extraInfo", true}},
        {{"cellClass", "KOVASettingCheckCell"}, {"title", "男"}, {"extraInfo", true}},
        {{"cellClass", "KOVATextSettingCell"}, {"title", "请输入帐号"}, {"extraInfo", ""}},
    });
    struct PortraitCase {
        int row;
        std::string name;
        std::string account;
        std::string title;
        std::string avatar;
    };
    // The two portrait classes take their texts from different keys. Row 0 builds its name and
    // account line from title and detailTitle and leaves the standard label empty, while row 2
    // puts its title in the standard label and derives name and account from the id in extraInfo.
    const std::vector<PortraitCase> portraits = {
        {0, "小明", "帐号：xiaoming", "", "default_user_img"},
        {1, "", "", "", "default_user_img"},  // null markers: empty labels, the default portrait
        {2, "Bob Li", "帐号：bob", "T", "(none)"},
        {3, "", "", "T", "(none)"},  // no account id: only the standard labels
    };
    for (const auto& c : portraits) {
        SCOPED_TRACE(c.row);
        const auto cell = screen->cellAt<SettingPortraitCell>(c.row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->nameLabel()->text(), c.name);
        EXPECT_EQ(cell->accountLabel()->text(), c.account);
        EXPECT_EQ(cell->textLabel()->text(), c.title);
        EXPECT_EQ(settingImageName(cell->avatar()->image()), c.avatar);
    }
    const auto portrait = screen->cellAt<SettingPortraitCell>(0);
    // The 55-point picture is taller than the row, so its top is (50 - 55) / 2 = -2.5 and it
    // reaches past both edges. The name then starts at 97, which is 30 + 55 plus a gap of 12.
    EXPECT_EQ(portrait->avatar()->frame(), (ui::Rect{30, -2.5, 55, 55}));  // centred in the 50-point row
    EXPECT_EQ(portrait->nameLabel()->frame().origin, (ui::Point{97, 22}));
    EXPECT_EQ(portrait->accountLabel()->frame().maxY(), 50 - 22);

    const auto switcher = screen->cellAt<KOVASettingSwitcherCell>(4);
    EXPECT_EQ(switcher->textLabel()->text(), "消息提醒");
    EXPECT_EQ(switcher->detailTextLabel()->text(), "开");
    EXPECT_TRUE(switcher->switcher()->isOn());
    // The table is 320 points wide, so the switch ends at 305; the check box below keeps the same
    // 15-point margin.
    EXPECT_EQ(switcher->switcher()->frame().maxX(), 320 - 15);

    const auto check = screen->cellAt<KOVASettingCheckCell>(5);
    EXPECT_EQ(check->textLabel()->text(), "男");
    EXPECT_TRUE(check->checkBox()->isSelected());
    // The left edge is 320 - 15 - 11 = 294, and the top is (50 - 11) / 2 = 19.5.
    EXPECT_EQ(check->checkBox()->frame(), (ui::Rect{320 - 15 - 11, 19.5, 11, 11}));  // the 22-pixel box at 2x

    const auto text = screen->cellAt<KOVATextSettingCell>(6);
    // For a text row the title becomes the placeholder, so it must not turn up as text the user
    // has entered.
    EXPECT_EQ(text->textField()->placeholder(), "请输入帐号");
    EXPECT_EQ(text->textField()->text(), "");
    // Insets of 17 at the sides and 3 above and below: 320 - 34 = 286 wide and 50 - 6 = 44 high.
    EXPECT_EQ(text->textField()->frame(), (ui::Rect{17, 3, 286, 44}));
    // The field reports to the screen that shows the table, which is why SettingRowsScreen
    // implements TextFieldDelegate. Without that base the cast would give null.
    EXPECT_EQ(text->textField()->delegate(), std::dynamic_pointer_cast<ui::TextFieldDelegate>(screen));
}

// Covers a null title and also a detailTitle of the wrong type, the number 42. Both leave the
// earlier text standing on a reused cell, whereas a null on a fresh cell, as in the test above,
// shows as an empty label.
TEST_F(SettingCellsTest, ANullMarkerLeavesTheLabelAsItWas) {
    const auto screen =
        open({{{"cellClass", "AppUserSettingCell"}, {"title", "小明"}, {"detailTitle", "xiaoming"}}});
    const auto cell = screen->cellAt<AppUserSettingCell>(0);
    screen->setRows({{{"cellClass", "AppUserSettingCell"}, {"title", kNullMarker}, {"detailTitle", 42}}});
    driver.settle();
    // The checks below mean something only if the table handed back the same cell; a new one would
    // have no earlier text to keep.
    ASSERT_EQ(screen->cellAt<AppUserSettingCell>(0), cell);
    EXPECT_EQ(cell->nameLabel()->text(), "小明");
    EXPECT_EQ(cell->accountLabel()->text(), "帐号：xiaoming");
}

TEST_F(SettingCellsTest, EveryCellClassShowsTheIndicatorOfTheRowItShowsNow) {
    const std::vector<std::string> cellClasses{"",  // the kit's standard cell
                                               "AppUserSettingCell",
                                               "KOVASettingPortraitCell",
                                               "KOVASettingSwitcherCell",
                                               "KOVASettingCheckCell",
                                               "KOVATextSettingCell"};
    const auto rowsOf = [&](bool accessory) {
        std::vector<Value> rows;
        for (const auto& cellClass : cellClasses) {
            // The key is left out for the standard cell instead of being set to an empty string,
            // so the kit falls back to its own class.
            Value row = {{"title", "T"}, {"accessory", accessory}};
            if (!cellClass.empty()) {
                row["cellClass"] = cellClass;
            }
            rows.push_back(std::move(row));
        }
        return rows;
    };
    const auto screen = open(rowsOf(true));
    for (std::size_t row = 0; row < cellClasses.size(); ++row) {
        SCOPED_TRACE(cellClasses[row]);
        EXPECT_EQ(screen->cellAt<ui::TableViewCell>(static_cast<int>(row))->accessoryType(),
                  ui::TableViewCellAccessoryType::DisclosureIndicator);
    }
    // Going from true to false is the telling direction: a cell that sets the indicator but never
    // clears it would pass the first loop and fail the second.
    screen->setRows(rowsOf(false));  // the same cells, reused
    driver.settle();
    for (std::size_t row = 0; row < cellClasses.size(); ++row) {
        SCOPED_TRACE(cellClasses[row]);
        EXPECT_EQ(screen->cellAt<ui::TableViewCell>(static_cast<int>(row))->accessoryType(),
                  ui::TableViewCellAccessoryType::None);
    }
}

// Builds switch rows that start off and cannot be selected. Indexes 0, 1, 3 and 4 get an action
// and 2 and 5 get none, a pattern that puts a silent row next to sending ones wherever the table
// is scrolled.
std::vector<Value> switchRows(int count) {
    std::vector<Value> rows;
    for (int index = 0; index < count; ++index) {
        Value row = {{"cellClass", "KOVASettingSwitcherCell"},
                     {"title", "row " + std::to_string(index)},
                     {"extraInfo", false},
                     {"forbidSelect", true}};
        if (index % 3 != 2) {  // every third row has no action
            row["action"] = "toggle" + std::to_string(index);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

TEST_F(SettingCellsTest, AReusedSwitchSendsOnlyTheActionOfTheRowItShowsNow) {
    const auto screen = open(switchRows(30));
    const auto first = screen->cellAt<KOVASettingSwitcherCell>(0);
    driver.tap(first->switcher());
    ASSERT_EQ(screen->actions.size(), 1u);
    EXPECT_EQ(screen->actions[0].first, "toggle0");
    EXPECT_EQ(screen->actions[0].second, first);
    EXPECT_TRUE(first->switcher()->isOn());  // kept until the rows are rebuilt

    // With rows 50 points high, 900 points is 18 rows, which brings rows 18 to 20 into view on
    // cells that may have served earlier rows.
    driver.scroll(screen->table(), {0, 900});
    screen->actions.clear();
    for (int row : {18, 19, 20}) {
        const auto cell = screen->cellAt<KOVASettingSwitcherCell>(row);
        ASSERT_NE(cell, nullptr) << row;
        driver.tap(cell->switcher());
    }
    // Three taps give two actions: 18 % 3 is 0 and 19 % 3 is 1, but 20 % 3 is 2. A cell that kept
    // the action of a row it showed before would send a third.
    ASSERT_EQ(screen->actions.size(), 2u);  // row 20 has no action
    EXPECT_EQ(screen->actions[0].first, "toggle18");
    EXPECT_EQ(screen->actions[1].first, "toggle19");
}

TEST_F(SettingCellsTest, AReusedCheckBoxSendsOnlyTheActionOfTheRowItShowsNow) {
    std::vector<Value> rows;
    for (int index = 0; index < 30; ++index) {
        rows.push_back({{"cellClass", "KOVASettingCheckCell"},
                        {"title", "choice " + std::to_string(index)},
                        {"extraInfo", index == 25},
                        {"action", "choose" + std::to_string(index)}});
    }
    const auto screen = open(rows);
    driver.scroll(screen->table(), {0, 900});
    const auto chosen = screen->cellAt<KOVASettingCheckCell>(25);
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(chosen->checkBox()->isSelected());
    EXPECT_FALSE(screen->cellAt<KOVASettingCheckCell>(24)->checkBox()->isSelected());
    driver.tap(screen->cellAt<KOVASettingCheckCell>(24)->checkBox());
    ASSERT_EQ(screen->actions.size(), 1u);
    EXPECT_EQ(screen->actions[0].first, "choose24");
}

TEST_F(SettingCellsTest, TappingATextRowOutsideItsFieldOpensTheKeyboardOnIt) {
    const auto screen =
        open({{{"cellClass", "KOVATextSettingCell"}, {"title", "请输入帐号"}, {"extraInfo", ""}}});
    const auto cell = screen->cellAt<KOVATextSettingCell>(0);
    // The field starts at x = 17, so x = 8 touches the cell itself, halfway down its 50 points.
    // The tap has to hand the keyboard to the field without leaving the row selected or
    // highlighted.
    driver.tapAt(cell, {8, 25});
    EXPECT_TRUE(cell->textField()->isFirstResponder());
    EXPECT_FALSE(cell->isSelected());
    EXPECT_FALSE(cell->isHighlighted());
    driver.type("bob");
    EXPECT_EQ(cell->textField()->text(), "bob");
}

// A user's card puts the portrait row at the top: the name line (an alias, when there is one)
// with the gender, the nickname line only under an alias, the account line.
TEST_F(SettingCellsTest, ACardPortraitRowShowsTheNicknameOnlyUnderAnAliasAndTheGenderIcon) {
    const std::string images = home() + "/setting-images";
    // Written into the folder that SetUp made the image folder, before any cell looks the icons up
    // by name.
    for (const char* icon : {"icon_gender_male", "icon_gender_female"}) {
        const auto png = testing::tinyPng(28, 28, 0, 0, 255);
        fileio::writeFileAtomically(images + "/" + icon + "@2x.png", std::string(png.begin(), png.end()),
                                    0644);
    }
    // Sets up the three alias cases: bob has the alias "Bobby", carol an empty one, and dave is
    // declared on his own without any.
    declare({{"alice", {{"bob", "Bobby"}, {"carol", ""}}}, {"dave"}});
    auto& service = *ImLocalService::shared();
    service.setUserProfile("bob", {{"nickName", "鲍勃"}, {"gender", 1}});
    service.setUserProfile("carol", {{"nickName", "卡罗尔"}, {"gender", 2}});
    // The assignment replaces the whole map, so bob is "Bobby" here and no longer the "Bob Li" of
    // SetUp.
    provider->userNames = {{"bob", "Bobby"}, {"carol", "卡罗尔"}, {"dave", "一个名字长得放不下的同学戴夫"}};
    // The class must be known before the screen opens, because the table creates its cells by this
    // name.
    ChatKitTable::registerCellClass("KOVACardPortraitCell", [](const std::string& identifier) {
        return ui::make<KOVACardPortraitCell>(ui::TableViewCellStyle::Value1, identifier);
    });
    const auto portraitRow = [](const std::string& user) {
        return Value{{"cellClass", "KOVACardPortraitCell"}, {"rowHeight", 100}, {"extraInfo", user}};
    };
    const auto screen = open({portraitRow("bob"), portraitRow("carol"), portraitRow("dave")});

    struct Case {
        int row;
        std::string name;
        std::string account;
        bool nickNameShown;
        std::string gender;
    };
    const std::vector<Case> cases = {
        {0, "Bobby", "帐号：bob", true, "icon_gender_male"},
        {1, "卡罗尔", "帐号：carol", false, "icon_gender_female"},
        {2, "一个名字长得放不下的同学戴夫", "帐号：dave", false, "(none)"},  // no profile: gender 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const auto cell = screen->cellAt<KOVACardPortraitCell>(c.row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->nameLabel()->text(), c.name);
        EXPECT_EQ(cell->accountLabel()->text(), c.account);
        EXPECT_EQ(!cell->nickNameLabel()->isHidden(), c.nickNameShown);
        EXPECT_EQ(settingImageName(cell->genderIcon()->image()), c.gender);
        EXPECT_EQ(cell->genderIcon()->isHidden(), c.gender == "(none)");
        const ui::Rect name = cell->nameLabel()->frame();
        EXPECT_EQ(name.origin, (ui::Point{97, 22}));
        EXPECT_LE(name.size.width, 180);
        // The icon follows the end of the name, not a fixed column. For the longest name that is
        // 97 + 180 + 12 = 289, and the position holds even while the icon is hidden.
        EXPECT_EQ(cell->genderIcon()->frame().minX(), name.maxX() + 12);
        EXPECT_EQ(cell->genderIcon()->frame().midY(), name.midY());
    }

    const auto aliased = screen->cellAt<KOVACardPortraitCell>(0);
    EXPECT_EQ(aliased->nickNameLabel()->text(), "昵称：鲍勃");
    EXPECT_EQ(aliased->nickNameLabel()->frame().minX(), 97);
    // The nickname takes the bottom place, ending at 78, and the account line moves to the middle
    // of the gap between name and nickname. Without a nickname the account line has the bottom
    // place itself, as the plain row below shows.
    EXPECT_EQ(aliased->nickNameLabel()->frame().maxY(), 100 - 22);
    EXPECT_EQ(aliased->accountLabel()->frame().midY(),
              (aliased->nameLabel()->frame().maxY() + aliased->nickNameLabel()->frame().minY()) / 2);
    const auto plain = screen->cellAt<KOVACardPortraitCell>(1);
    EXPECT_EQ(plain->accountLabel()->frame().maxY(), 100 - 22) << "the account line lower without a nickname";
    EXPECT_EQ(screen->cellAt<KOVACardPortraitCell>(2)->nameLabel()->frame().size.width, 180)
        << "a long name is cut at the width of the design";
}

// A user whose avatar address is empty or refused shows the placeholder picture in either
// portrait row: the card's and the settings'.
TEST_F(SettingCellsTest, APortraitRowWithoutAPictureShowsThePlaceholder) {
    ChatKitTable::registerCellClass("KOVACardPortraitCell", [](const std::string& identifier) {
        return ui::make<KOVACardPortraitCell>(ui::TableViewCellStyle::Value1, identifier);
    });
    provider->avatarImage = ui::Image::imageWithSize({55, 55}, "placeholder");
    files.on("GET", "/refused.png", testing::Reply::withStatus(404));
    for (const auto& address : {std::string(), files.url("/refused.png")}) {
        SCOPED_TRACE(address);
        // Set before the screen opens, and a new screen is opened for each address, so no cell
        // carries a picture over from the previous case.
        provider->avatarUrl = address;
        const auto screen = open({Value{{"cellClass", "KOVACardPortraitCell"}, {"extraInfo", "bob"}},
                                  Value{{"cellClass", "KOVASettingPortraitCell"}, {"extraInfo", "bob"}}});
        // Lets the refused request finish first; otherwise the check could see only what is shown
        // while loading.
        testing::waitForIdle();
        for (int row = 0; row < 2; ++row) {
            const auto cell = screen->cellAt<SettingPortraitCell>(row);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->nameLabel()->text(), "Bob Li");
            // Compares the image objects themselves, so another picture of the same size would not
            // pass.
            EXPECT_EQ(cell->avatar()->image(), provider->avatarImage) << cell->kindName();
        }
    }
}

}  // namespace
}  // namespace parlivo
