// A complete screen test to copy for a screen that talks to the server: a text field, a
// button, a loading HUD while the request runs, a table of rows from the reply and a tip for a
// refusal or a failure. The screen is written the way the application's screens are, on its
// request sender; the tests are user flows on ScreenTest: given the server answers X, when I
// tap Y, I see Z. A list that pages is tests/app/ExamplePagedListScreen_test.cpp.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "api/ModelSchool.h"
#include "api/NetworkServiceUser.h"
#include "foundation/BaseViewController.h"
#include "foundation/views/HudTessal.h"
#include "foundation/views/UITableViewCreation.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

using ::testing::Not;

// Finds schools by name: the schools of the reply as rows, a tip when the server refuses or
// cannot be reached.
class SchoolSearchScreen : public BaseViewController, public ui::TableViewDataSource {
  public:
    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        setTitle("选择学校");
        name_ = ui::TextField::create({15, 80, 200, 31});
        name_->setPlaceholder("学校名称");
        view()->addSubview(name_);

        auto search = ui::Button::create({225, 80, 80, 31});
        search->setTitle_forState("搜索", ui::ControlStateNormal);
        search->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { searchSchools(); });
        view()->addSubview(search);

        table_ = UITableViewCreation::createTableViewWithFrame_style_backgroundColor_delegate_dataSource(
            {0, 120, 320, 448}, ui::TableViewStyle::Plain, std::nullopt, {},
            std::dynamic_pointer_cast<ui::TableViewDataSource>(shared_from_this()));
        table_->registerClass_forCellReuseIdentifier<ui::TableViewCell>("school");
        view()->addSubview(table_);
    }

    int tableView_numberOfRowsInSection(ui::TableView&, int) override {
        return static_cast<int>(schools_.size());
    }

    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& table, const ui::IndexPath& indexPath) override {
        auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath("school", indexPath);
        cell->textLabel()->setText(schools_.at(static_cast<std::size_t>(indexPath.row)).schoolName);
        return cell;
    }

  private:
    void searchSchools() {
        HudTessal::showLoadingHUDAddedToView_tipStr_animated(view(), "加载中", true);
        const auto hideLoading = [this] { HudTessal::showTipsHiddenFromView(view()); };
        // The reply runs on the main thread, and only while the screen lives, so it may use
        // `this`; the sender shows the tips, so the screen says what happens on success.
        requests().send(NetworkServiceUser::requestSchoolListWithName_countyCode_phase_page_success_failure,
                        name_->text(), "110101", 1, 1,
                        whenReceived([this, hideLoading](const std::vector<ModelSchool>& schools) {
                            hideLoading();
                            schools_ = schools;
                            table_->reloadData();
                        })
                            .onFailure(hideLoading)  // runs before the tip, which would go with the HUD
                            .refusalTip("没有找到学校")
                            .orTip("网络不给力"));
    }

    std::shared_ptr<ui::TextField> name_;
    std::shared_ptr<ui::TableView> table_;
    std::vector<ModelSchool> schools_;
};

class ExampleRequestScreenTest : public testing::ScreenTest {
  protected:
    static constexpr const char* kSchoolList = endpoint::kSchoolList;

    static Value schools(std::vector<std::string> names) {
        Value list = Value::array();
        for (std::size_t index = 0; index < names.size(); ++index) {
            list.push_back({{"schoolId", std::to_string(index + 1)}, {"schoolName", names[index]}});
        }
        return {{"schoolList", list}};
    }

    void search(const std::string& name) {
        driver.typeInto("学校名称", name);
        driver.tap("搜索");
    }
};

TEST_F(ExampleRequestScreenTest, TheSchoolsOfTheReplyShowAsRowsInTheirOrder) {
    server.on("GET", apiPath(kSchoolList), testing::Reply::envelope(true, schools({"北京一中", "北京二中"})));
    showInNavigation(std::make_shared<SchoolSearchScreen>());

    search("北京");
    testing::waitForIdle();

    EXPECT_THAT(driver.snapshot(), testing::ShowsTextsInOrder({"北京一中", "北京二中"}));
    EXPECT_EQ(server.lastRequest(apiPath(kSchoolList))->queryValue("name"), "北京");
}

TEST_F(ExampleRequestScreenTest, ALoadingHudShowsWhileTheRequestIsOnItsWay) {
    testing::ReplyGate gate;
    server.on("GET", apiPath(kSchoolList), gate.hold(testing::Reply::envelope(true, schools({"北京一中"}))));
    showInNavigation(std::make_shared<SchoolSearchScreen>());

    search("北京");
    EXPECT_THAT(driver.snapshot(), testing::ShowsText("加载中"));

    gate.open();
    testing::waitForIdle();
    const std::string after = driver.snapshot();
    EXPECT_THAT(after, Not(testing::ShowsText("加载中")));
    EXPECT_THAT(after, testing::ShowsText("北京一中"));
}

TEST_F(ExampleRequestScreenTest, ARefusalOrAnUnreachableServerShowsATipAndNoRows) {
    struct Case {
        testing::Reply reply;
        std::string tip;
    };
    const std::vector<Case> cases{
        {testing::Reply::envelope(false, Value()), "没有找到学校"},
        {testing::Reply::withStatus(500), "网络不给力"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        server.on("GET", apiPath(kSchoolList), c.reply);
        showInNavigation(std::make_shared<SchoolSearchScreen>());

        search("北京");
        testing::waitForIdle();

        const std::string after = driver.snapshot();
        EXPECT_THAT(after, testing::ShowsText(c.tip));
        EXPECT_THAT(after, Not(testing::ShowsText("加载中")));
        EXPECT_FALSE(driver.existsKind("TableViewCell"));
        driver.advanceClock(2.1);  // the tip goes
    }
}

TEST_F(ExampleRequestScreenTest, AReplyThatArrivesAfterTheScreenHasGoneDoesNothing) {
    testing::ReplyGate gate;
    server.on("GET", apiPath(kSchoolList), gate.hold(testing::Reply::envelope(false, Value())));
    auto screen = std::make_shared<SchoolSearchScreen>();
    showInNavigation(screen);
    search("北京");

    // The user leaves: nothing keeps the screen any more.
    const std::weak_ptr<SchoolSearchScreen> left = screen;
    screen.reset();
    show(std::make_shared<ui::ViewController>());
    ASSERT_TRUE(left.expired());

    gate.open();
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_TRUE(server.lastRequest(apiPath(kSchoolList)));                    // the reply came back ...
    EXPECT_THAT(driver.snapshot(), Not(testing::ShowsText("没有找到学校")));  // ... and nobody showed it
}

}  // namespace
}  // namespace parlivo
