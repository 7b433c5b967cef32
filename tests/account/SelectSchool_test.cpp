// Choosing a school: the filters, the paging, the area picker and the parts no screen opens.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/AreaFile.h"
#include "account/screens/AddSchoolViewController.h"
#include "account/screens/SelectSchoolViewController.h"
#include "account/views/SchoolCell.h"
#include "fixtures/replies/ProfileReplies.h"
#include "platform/social/Geocoder.h"
#include "platform/social/LocationFinder.h"
#include "platform/ui/Screen.h"
#include "tests/account/ProfileScreenTest.h"

namespace parlivo {
namespace {

using testing::Reply;
using testing::ShowsText;
namespace replies = testing::ProfileReplies;

// Drives the school list, its filters and paging, the area picker and the add-school form. The
// handler set in SetUp() answers from pages_ at the time of each request, so a test can change
// what a page returns between two pulls. open() pushes a new screen, collects confirmed schools in
// chosen_ and waits for the first list. Tests mostly check the query of the latest list request or
// the number sent, which also shows when a gesture sent nothing. The area picker is tested first
// on its own reports, then through the screen.
class SelectSchoolTest : public testing::ProfileScreenTest {
  protected:
    static constexpr const char* kList = endpoint::kSchoolList;

    void SetUp() override {
        ProfileScreenTest::SetUp();
        signInStoredUser();
        // Puts a small area file in place before any screen opens, so the rows and codes expected
        // below depend on that file alone.
        AreaFile::setPathForTesting(replies::writeSmallAreaFile(home()));
        server.on("GET", apiPath(kList), [this](const testing::ReceivedRequest& request) {
            const int page = std::stoi(request.queryValue("page").value_or("1"));
            // Page n is pages_[n - 1]; a page past the end is an accepted reply with no schools,
            // which is how the list learns that it is complete.
            return page <= static_cast<int>(pages_.size()) ? pages_[static_cast<std::size_t>(page - 1)]
                                                           : replies::schoolPage({});
        });
    }
    std::shared_ptr<SelectSchoolViewController> open() {
        screen_ = push(std::make_shared<SelectSchoolViewController>());
        screen_->setSelectCompleted(
            [this](const ModelSchool& school) { chosen_.push_back(school.schoolName); });
        testing::waitForIdle();
        return screen_;
    }
    std::optional<testing::ReceivedRequest> lastList() const { return server.lastRequest(apiPath(kList)); }
    void pull(ui::SwipeGestureRecognizer::Direction direction) {
        driver.swipe(screen_->tableView(), direction);
        testing::waitForIdle();
    }
    void pullUpAtTheEnd() {
        // Scrolls in steps of 200 until the driver reports false, as the pull for the next page
        // has to start at the end of the list.
        while (driver.scroll(screen_->tableView(), {0, 200})) {
        }
        pull(ui::SwipeGestureRecognizer::Up);
    }

    std::vector<Reply> pages_{replies::schoolPage({"一中", "二中"}, 1)};
    std::shared_ptr<SelectSchoolViewController> screen_;
    std::vector<std::string> chosen_;
};

TEST_F(SelectSchoolTest, TheFirstRequestIsUnfilteredAndATypedNameGoesWithEveryLaterOne) {
    open();
    auto first = lastList();
    ASSERT_TRUE(first);
    // "000000" and "0" stand for no area and no phase. The name has no such value and is left out
    // instead.
    EXPECT_EQ(first->queryValue("countyCode"), "000000");
    EXPECT_EQ(first->queryValue("phase"), "0");
    EXPECT_EQ(first->queryValue("page"), "1");
    EXPECT_FALSE(first->queryValue("name"));
    EXPECT_THAT(driver.snapshot(), testing::ShowsTextsInOrder({"一中", "二中"}));

    driver.tap("查找");
    EXPECT_THAT(driver.snapshot(), ShowsText("请输入学校名称"));
    // Still only the request from opening: a search without a name gives the tip and asks for
    // nothing.
    EXPECT_EQ(requestsTo(kList), 1u);
    driver.advanceClock(2.1);

    driver.typeInto("输入学校名称", "实验");
    pull(ui::SwipeGestureRecognizer::Down);  // without "查找"
    EXPECT_EQ(lastList()->queryValue("name"), "实验");

    // The phase sheet: cancelling keeps the phase and sends nothing; a choice reloads.
    const auto sent = requestsTo(kList);
    driver.tap("全部类型");
    driver.pressAlertButton("取消");
    EXPECT_EQ(requestsTo(kList), sent);
    driver.tap("全部类型");
    driver.pressAlertButton("小学");
    testing::waitForIdle();
    EXPECT_EQ(lastList()->queryValue("phase"), "2");
    // A new filter starts again from page 1, as the pages loaded so far belong to the old one.
    EXPECT_EQ(lastList()->queryValue("page"), "1");
    EXPECT_TRUE(driver.exists("全部类型"));  // the title stays
}

TEST_F(SelectSchoolTest, AnEmptyPageEndsThePagingUntilTheFirstPageIsLoadedAgain) {
    pages_.push_back(replies::schoolPage({"三中"}, 3));
    open();
    pullUpAtTheEnd();
    EXPECT_EQ(lastList()->queryValue("page"), "2");
    EXPECT_EQ(screen_->schools().size(), 3u);
    pullUpAtTheEnd();
    // pages_ holds two pages, so this third request gets the empty one and marks the end; the next
    // pull up sends nothing.
    EXPECT_EQ(lastList()->queryValue("page"), "3");
    EXPECT_TRUE(screen_->loadMoreControl()->hasNoMoreData());
    const auto sent = requestsTo(kList);
    pullUpAtTheEnd();
    EXPECT_EQ(requestsTo(kList), sent);

    driver.scroll(screen_->tableView(), {0, -1000});
    pull(ui::SwipeGestureRecognizer::Down);
    EXPECT_FALSE(screen_->loadMoreControl()->hasNoMoreData());
    // Loading the first page replaces the rows: the three collected so far become the two of page
    // 1.
    EXPECT_EQ(screen_->schools().size(), 2u);
}

TEST_F(SelectSchoolTest, APullUpThatFailedOrWasRefusedAsksForTheSamePageAgain) {
    for (const auto& failed : {Reply::withStatus(500), replies::schoolRefusal()}) {
        // Page 1 loads and page 2 fails, once by status and once by a refusal in the reply.
        pages_ = {replies::schoolPage({"一中", "二中"}, 1), failed};
        open();
        pullUpAtTheEnd();
        EXPECT_EQ(lastList()->queryValue("page"), "2");
        // Page 2 now works. The page number must not have moved on at the failure: the next pull
        // would ask for page 3, get an empty page and lose "三中".
        pages_[1] = replies::schoolPage({"三中"}, 3);
        pullUpAtTheEnd();
        EXPECT_EQ(lastList()->queryValue("page"), "2");
        EXPECT_EQ(screen_->schools().size(), 3u);
        EXPECT_EQ(screen_->page(), 2);
        // Leaves the screen, so the next kind of failure starts on a new one at page 1.
        driver.tapId("back");
    }
}

TEST_F(SelectSchoolTest, AConfirmedRowGoesToTheOpenerAndCancelStays) {
    open();
    driver.tap("二中");
    EXPECT_EQ(alertMessage(), "是否确定选择该学校?");
    driver.pressAlertButton("取消");
    EXPECT_TRUE(chosen_.empty());
    EXPECT_TRUE(driver.exists("选择学校"));
    driver.tap("二中");
    driver.pressAlertButton("确定");
    // The opener is called once, for the confirmed tap only, and the screen then closes itself.
    EXPECT_EQ(chosen_, std::vector<std::string>{"二中"});
    EXPECT_FALSE(driver.exists("选择学校"));
}

TEST_F(SelectSchoolTest, TheRowFontAndWidthsFollowTheScreen) {
    struct Case {
        ui::DeviceProfile profile;
        double fontSize;
        double screenWidth;
    };
    const ModelSchool school{"1", "南京市第一中学", "江苏", "南京", "鼓楼区"};
    for (const auto& c :
         {Case{ui::DeviceProfile::Phone, 12, 320}, Case{ui::DeviceProfile::Tablet, 15, 768}}) {
        ui::Screen::mainScreen().setProfile(c.profile);
        auto cell = ui::make<SchoolCell>(ui::TableViewCellStyle::Default, "SchoolCell");
        cell->configWithModel(school);
        // The main screen is shared, so the phone profile is put back at once. The cell was laid
        // out by configWithModel() and keeps the sizes of the profile under test.
        ui::Screen::mainScreen().setProfile(ui::DeviceProfile::Phone);
        const auto location = cell->locationLabel()->frame();
        EXPECT_EQ(cell->schoolLabel()->font().pointSize(), c.fontSize);
        EXPECT_EQ(cell->locationLabel()->font().pointSize(), c.fontSize);
        // "江苏 > 南京 > 鼓楼区": seven wide characters, four spaces and two '>' (0.6 each).
        EXPECT_DOUBLE_EQ(location.size.width, c.fontSize * (7 + 4 * 0.3 + 2 * 0.6));
        // On the phone the location is 12 * 9.4 = 112.8 wide and ends at 310, so it starts at
        // 197.2 and the school label ends at 192.2. On the tablet it is 141 wide, from 617 to 758,
        // and the school label ends at 612.
        EXPECT_DOUBLE_EQ(location.maxX(), c.screenWidth - 10);
        EXPECT_DOUBLE_EQ(cell->schoolLabel()->frame().maxX(), location.minX() - 5);
    }
}

TEST_F(SelectSchoolTest, TheAreaPickerOverTheAreaFile) {
    open();
    driver.tap("不限区域");
    const auto picker = screen_->picker();
    const auto wheels = picker->pickerView();
    std::vector<std::string> provinces;
    for (int row = 0; row < wheels->numberOfRowsInComponent(0); ++row) {
        provinces.push_back(wheels->titleForRow_forComponent(row, 0));
    }
    EXPECT_EQ(provinces, (std::vector<std::string>{"北京市", "河北省", "广东省"}));  // no 710000

    // 保定 is the third city of 河北; 广东 has two, so wheel 1 reads its last.
    wheels->pickRow_inComponent(1, 0);
    // The arguments are row, then wheel: this picks row 2 of the city wheel, and the next line row
    // 1 of the county wheel.
    wheels->pickRow_inComponent(2, 1);
    wheels->pickRow_inComponent(1, 2);
    wheels->pickRow_inComponent(2, 0);
    EXPECT_EQ(wheels->titleForRow_forComponent(wheels->selectedRowInComponent(1), 1), "东莞市");
    // This city has no counties, so the confirmation below has no complete area and reports an
    // empty code and name.
    EXPECT_EQ(wheels->numberOfRowsInComponent(2), 0);

    std::vector<std::pair<std::string, std::string>> reports;
    picker->setPickCompleted(
        [&](const std::string& code, const std::string& area) { reports.emplace_back(code, area); });
    driver.tap("确认");
    EXPECT_FALSE(driver.exists("选择校区"));
    // Confirming took the picker off the window. Adding the same one back keeps its wheels where
    // they were, which the next picks rely on.
    screen_->navigationController()->view()->addSubview(picker);
    driver.settle();
    wheels->pickRow_inComponent(1, 0);  // 河北: wheel 1 still at row 1, 唐山
    wheels->pickRow_inComponent(0, 1);  // 石家庄
    wheels->pickRow_inComponent(1, 2);
    driver.tap("确认");
    screen_->navigationController()->view()->addSubview(picker);
    driver.settle();
    // A touch outside the wheels also reports, with both strings empty, just like a confirmation
    // without a county.
    driver.tapAt(picker, {160, 100});  // the see-through part
    EXPECT_EQ(reports, (std::vector<std::pair<std::string, std::string>>{
                           {"", ""}, {"130104", "河北省-石家庄市-桥西区"}, {"", ""}}));

    // Through the screen: "不限区域" clears the area, an outside touch changes nothing.
    driver.tap("不限区域");
    screen_->picker()->pickerView()->pickRow_inComponent(0, 0);  // 北京; the county wheel kept row 1
    driver.tap("确认");
    testing::waitForIdle();
    EXPECT_EQ(lastList()->queryValue("countyCode"), "110108");
    const auto sent = requestsTo(kList);
    driver.tap("不限区域");
    driver.tapAt(screen_->picker(), {160, 100});
    EXPECT_EQ(requestsTo(kList), sent);
    // The empty report of an outside touch must not be taken for "no area": the county stays and
    // no list is requested.
    EXPECT_EQ(screen_->countyCode(), "110108");
    driver.tap(driver.findAll("不限区域").front());  // the filter button
    // The picker's own button has the same text as the filter button, so it is reached through the
    // picker. Only this button sets the code back to "000000".
    driver.tap(screen_->picker()->limitBtn());
    testing::waitForIdle();
    EXPECT_EQ(lastList()->queryValue("countyCode"), "000000");
}

TEST_F(SelectSchoolTest, TheLocationRowFindsTheCountyByNameAndTheAddSchoolFormTakesIt) {
    open();
    auto& finder = LocationFinder::shared();
    finder.setAnswer(LocationFinder::Status::TimedOut);
    screen_->requestLocation();
    driver.settle();
    EXPECT_EQ(screen_->cityLabel()->text(), "定位失败，请检查设置");

    finder.setAnswer(LocationFinder::Status::Success, Location{39.9, 116.3});
    // The geocoder says "北京" where the area file has "北京市", and the county code is found all the
    // same. The label shows city and county, while area() keeps all three names as the geocoder
    // gave them.
    Geocoder::setAnswer({{"北京", "北京市", "海淀区"}});
    screen_->requestLocation();
    testing::waitForIdle();
    EXPECT_EQ(screen_->cityLabel()->text(), "北京市-海淀区");
    EXPECT_EQ(lastList()->queryValue("countyCode"), "110108");
    EXPECT_EQ(screen_->area(), "北京-北京市-海淀区");

    screen_->toAddSchool();
    driver.settle();
    EXPECT_TRUE(driver.exists("北京-北京市-海淀区"));
    driver.tap("切换地区");
    EXPECT_FALSE(driver.exists("不限区域"));  // hidden here
    // Closing the picker by an outside touch leaves the area that came from the location.
    driver.tapAt(driver.findByKind("AreaPickerView"), {160, 100});
    EXPECT_TRUE(driver.exists("北京-北京市-海淀区"));
    // Counts requests to any path, so the tap on the form's button must send nothing at all.
    const auto sent = server.requests().size();
    driver.tap(driver.findAll("添加学校").back());
    EXPECT_EQ(server.requests().size(), sent);
}

}  // namespace
}  // namespace parlivo
