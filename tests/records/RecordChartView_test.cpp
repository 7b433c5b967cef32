/*
 * Shows the bar chart of a student's learning times in a test host and checks its frames and
 * texts. The path is the same throughout: the kinds given to initChartHorData make the columns,
 * then setModelOfRecords hands over the times, from which the chart picks a scale and the bars
 * their heights. Settling the driver lets pending work and animation finish before frames are
 * read. The expected positions are worked out from the axis frames, so they follow the chart's
 * layout and not fixed points.
 */
#include "records/RecordChartView.h"

#include <gtest/gtest.h>

#include "platform/ui/AnimationRecord.h"
#include "platform/ui/Screen.h"
#include "records/ModelLearningRecords.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

// The order decides the column index: audio is column 0 and video column 1 in the tests that use
// this list.
const std::vector<LearningRecordType> kStudentKinds = {LearningRecordTypeAudio, LearningRecordTypeVideo,
                                                       LearningRecordTypeVoiceEvaluation,
                                                       LearningRecordTypeTranslation, LearningRecordTypeWord};

// Times are in milliseconds. The record also carries 150 minutes of "know", for which the chart
// has no bar; were it counted, the scale of the smaller cases would come out far too large.
std::shared_ptr<ModelLearningRecords> times(std::int32_t audio, std::int32_t mov = 0, std::int32_t spch = 0,
                                            std::int32_t tr = 0, std::int32_t word = 0) {
    return ModelLearningRecords::fromDictionary(
        {{"audio", audio}, {"mov", mov}, {"spch", spch}, {"tr", tr}, {"word", word}, {"know", 9'000'000}});
}

std::vector<std::string> texts(const std::vector<std::shared_ptr<ui::Label>>& labels) {
    std::vector<std::string> all;
    for (const auto& label : labels) {
        all.push_back(label->text());
    }
    return all;
}

class RecordChartViewTest : public ScreenTest {
  protected:
    // A chart as the student's view places it on a phone.
    std::shared_ptr<RecordChartView> showChart(const std::vector<LearningRecordType>& kinds) {
        // The host is on screen before the chart is added, and the columns are made last. No
        // record is set yet, so a caller sees the chart as it is before its first data.
        auto host = std::make_shared<ui::ViewController>();
        show(host);
        auto chart = RecordChartView::initWithFrame({0, 105, 320, 350});
        host->view()->addSubview(chart);
        chart->initChartHorData(kinds);
        driver.settle();
        return chart;
    }

    // Counts the matches and does not just look for one, so that a label left over from an earlier
    // scale shows as one too many.
    std::size_t shown(const std::string& text) { return driver.findAll(text).size(); }
};

// Gives one chart a series of records, so each case also checks that the scale of the case before
// is gone. For every record the tick texts, the tick positions and the bars are checked against
// each other.
TEST_F(RecordChartViewTest, ScaleFollowsTheLargestTimeAndTheBarsStandOnIt) {
    struct Case {
        std::int32_t largest;
        std::vector<std::string> ticks;
    };
    const Case cases[] = {
        {0, {"0.20", "0.40", "0.60", "0.80"}},
        {90'000, {"0.25", "0.50", "0.75", "1.00", "1.25", "1.50"}},
        {600'000, {"2.00", "4.00", "6.00", "8.00", "10.00"}},
        {648'000, {"2.00", "4.00", "6.00", "8.00", "10.00", "12.00"}},
        {756'000, {"2.20", "4.40", "6.60", "8.80", "11.00", "13.20"}},
        {65'000'000, {"200.00", "400.00", "600.00", "800.00", "1000.00", "1200.00"}},
    };
    auto chart = showChart(kStudentKinds);
    const ui::Rect axis = chart->verLineView()->frame();
    // The top 27 points of the axis stay free; the ticks are spread over the rest.
    const double usable = axis.height() - 27;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.largest);
        // The second column gets the largest time and the first one half of it, so one bar tests
        // the scale and the other the proportion.
        chart->setModelOfRecords(times(c.largest / 2, c.largest));
        driver.settle();
        EXPECT_EQ(texts(chart->array_view_y_lal()), c.ticks);
        // Asserted because the first line is read below.
        ASSERT_EQ(chart->array_view_y_line().size(), c.ticks.size());
        EXPECT_EQ(shown("0.00"), 1u) << "one zero at the foot of the scale";

        // Four steps fill four fifths of the height, five and six steps all of it.
        const double spacing = usable / (c.ticks.size() == 6 ? 6 : 5);
        EXPECT_NEAR(chart->array_view_y_line()[0]->frame().minY(), axis.maxY() - spacing, 1e-9);
        // The bar of the largest time and its value label: a step of the scale is a tick
        // spacing, so the bar reaches the tick of its minutes.
        const auto& longest = chart->array_model()[1];
        // Minutes divided by the step give the height in tick spacings: 756'000 ms are 12.6
        // minutes, and at a step of 2.2 the bar is about 5.73 spacings high, just under the sixth
        // tick.
        const double minutes = c.largest / 60000.0;
        const double barHeight = spacing / chart->calibration() * minutes;
        EXPECT_NEAR(longest->bodyView()->frame().height(), barHeight, 1e-6);
        EXPECT_NEAR(longest->bodyView()->frame().minY(), chart->horLineView()->frame().maxY() - 1 - barHeight,
                    1e-6);
        // The value label rests on the bar: its bottom edge is the bar's top.
        EXPECT_NEAR(longest->valueLal()->frame().maxY(), longest->bodyView()->frame().minY(), 1e-6);
        EXPECT_NEAR(chart->array_model()[0]->bodyView()->frame().height(), barHeight / 2, 1e-6);
    }
    EXPECT_EQ(ui::lastAnimationDuration(), 1.5) << "the bars grow for a second and a half";
    // Ten minutes on a five-step scale of 2: the bar's top is the top tick.
    chart->setModelOfRecords(times(0, 600'000));
    // (The bars stand a point above the axis's bottom edge, the ticks count from the vertical
    // axis's foot, half a point higher.)
    EXPECT_NEAR(chart->array_model()[1]->bodyView()->frame().minY(),
                chart->array_view_y_line().back()->frame().minY() - 0.5, 1e-6);
}

TEST_F(RecordChartViewTest, ColumnsReadTheirKindsTimesInMinutes) {
    auto chart = showChart({LearningRecordTypeAudio, LearningRecordTypeVideo, LearningRecordTypeWord,
                            LearningRecordTypeKnowledge});
    // Before any record: the titles and "0", no scale.
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"单位：min", "音频", "动画", "重点词汇"}));
    // One "0" for each of the four columns, the untitled grammar column included.
    EXPECT_EQ(shown("0"), 4u);
    EXPECT_TRUE(chart->array_view_y_lal().empty());

    // 300 ms and 30'000 ms are 0.005 and 0.5 minutes, which show as "0.0050" and "0.50"; a column
    // without time shows "0.0", unlike the plain "0" before the first record.
    chart->setModelOfRecords(times(300, 30'000, 0, 0, 0));
    driver.settle();
    std::vector<std::string> values;
    for (const auto& column : chart->array_model()) {
        values.push_back(column->valueLal()->text());
    }
    // The grammar kind has no column title and no bar, whatever the record holds for it.
    EXPECT_EQ(values, (std::vector<std::string>{"0.0050", "0.50", "0.0", "0.0"}));
    const auto& grammar = chart->array_model()[3];
    EXPECT_EQ(grammar->titleLal()->text(), "");
    // The record holds 9'000'000 for this kind, yet the column's time is 0 and the largest time
    // stays the 30'000 of the video column. The column keeps its place with a clear bar.
    EXPECT_EQ(grammar->colume_time(), 0);
    EXPECT_EQ(grammar->bodyView()->backgroundColor(), ui::Color::clearColor());
    EXPECT_EQ(chart->maxTimeOfColumes(), 30'000);
    EXPECT_FLOAT_EQ(chart->array_model()[1]->colume_value(), 0.5f);

    // No record at all reads as no time.
    chart->setModelOfRecords(nullptr);
    // A null record is accepted after a real one and clears it: the values return to "0.0" and the
    // scale to the one for no time.
    EXPECT_EQ(chart->array_model()[1]->valueLal()->text(), "0.0");
    EXPECT_EQ(texts(chart->array_view_y_lal()), (std::vector<std::string>{"0.20", "0.40", "0.60", "0.80"}));
}

// The first record is replaced before the driver settles, so its bars and ticks have had no time
// to finish. It is the larger one in both columns, which makes leftovers easy to see: a bar in
// column 0 or a "200.00" on the axis.
TEST_F(RecordChartViewTest, ANewRecordStartsFromBarsAtRestAndAFreshScale) {
    auto chart = showChart(kStudentKinds);
    chart->setModelOfRecords(times(65'000'000, 756'000));
    chart->setModelOfRecords(times(0, 90'000));
    driver.settle();
    EXPECT_EQ(texts(chart->array_view_y_lal()),
              (std::vector<std::string>{"0.25", "0.50", "0.75", "1.00", "1.25", "1.50"}));
    EXPECT_EQ(shown("200.00"), 0u);
    EXPECT_EQ(shown("0.00"), 1u);
    // Column 0 goes from 65'000'000 to nothing, so its bar has no height and its label is back at
    // the resting place that frameOfValue gives.
    EXPECT_EQ(chart->array_model()[0]->bodyView()->frame().height(), 0);
    EXPECT_EQ(chart->array_model()[0]->valueLal()->text(), "0.0");
    EXPECT_EQ(chart->array_model()[0]->valueLal()->frame(), chart->array_model()[0]->frameOfValue());
}

// With no columns there is nothing to read the record's ten minutes of audio, so the scale is the
// one for no time, up to 0.80. The single "0.00" is there from the start and is not doubled when
// the record arrives.
TEST_F(RecordChartViewTest, NoKindsShowsTheNoDataTextUnderAnEmptyScale) {
    auto chart = showChart({});
    EXPECT_TRUE(driver.exists("No chart data available"));
    EXPECT_EQ(shown("0.00"), 1u);
    EXPECT_TRUE(chart->array_view_y_lal().empty());

    chart->setModelOfRecords(times(600'000));
    driver.settle();
    EXPECT_EQ(texts(chart->array_view_y_lal()), (std::vector<std::string>{"0.20", "0.40", "0.60", "0.80"}));
    EXPECT_EQ(shown("0.00"), 1u);
}

TEST_F(RecordChartViewTest, ATabletChartTakesTheTabletMargins) {
    // The device is chosen before host and chart are made, so that the whole layout is done for
    // the tablet.
    useDevice(ui::DeviceProfile::Tablet);
    auto host = std::make_shared<ui::ViewController>();
    show(host);
    auto chart = RecordChartView::initWithFrame({0, 180, 768, 800});
    host->view()->addSubview(chart);
    chart->initChartHorData({LearningRecordTypeAudio, LearningRecordTypeVideo});
    chart->setModelOfRecords(times(600'000));
    driver.settle();
    // Design units of a 768 × 1024 tablet are points.
    EXPECT_EQ(chart->horLineView()->frame(), (ui::Rect{70, 730, 678, 0.5}));
    // The axes meet at x 70 and y 730, since 16 + 714 = 730. That leaves 70 points below the
    // horizontal line and 16 above the vertical one, in a chart 800 high.
    EXPECT_EQ(chart->verLineView()->frame(), (ui::Rect{70, 16, 0.5, 714}));
    // Two columns share the axis width of 678, 339 each, so the second starts at 70 + 339 = 409.
    // Its bar is set in by 10 on both sides, which gives the 419 and 319 below.
    EXPECT_EQ(chart->array_model()[1]->frameOfTitle(), (ui::Rect{409, 730.5, 339, 60}));
    EXPECT_EQ(chart->array_model()[1]->frameOfBody().minX(), 419);
    EXPECT_EQ(chart->array_model()[1]->frameOfBody().width(), 319);
    // Five steps over the axis less 44 units.
    EXPECT_NEAR(chart->array_view_y_line()[0]->frame().minY(), 730 - (714 - 44) / 5.0, 1e-9);
    EXPECT_EQ(chart->array_view_y_lal()[0]->frame().height(), 30);
}

}  // namespace
}  // namespace parlivo::testing
