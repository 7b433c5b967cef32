/*
 * Puts together a student's record screen: a section bar on top, a date strip under it and the
 * chart in the remaining space. The kinds build the chart and a record then fills it, so
 * setKindsType_array comes before setModelOfRecords. Taps on the view-type section open a pick
 * list; the choice comes back through indexOfSelect_type and is passed to the delegate.
 * isShowInPop_ and cur_showPop_ together track the open list, which lets a rebuilt chart stay
 * beneath it.
 */
#include "records/StudyRecordOfStudentView.h"

#include "foundation/ConfigParamsMean.h"
#include "foundation/text/UtilMethod.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIButtonCreations.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "platform/core/Clock.h"
#include "platform/core/Text.h"
#include "platform/ui/Image.h"
#include "records/PopShowType.h"

namespace parlivo {

namespace {

std::shared_ptr<ui::View> studentRecordLine(const ui::Rect& frame) {
    auto line = ui::View::create(frame);
    line->setBackgroundColor(UIColorHex::colorSeparateLine2());
    return line;
}

std::shared_ptr<ui::Label> studentRecordStripLabel(const ui::Rect& frame, ui::TextAlignment alignment,
                                                   const std::string& text) {
    return UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        frame, ui::Color::clearColor(), UIColorHex::colorFontLight(), FormMetrics().font(13, 16), alignment,
        text);
}

}  // namespace

std::shared_ptr<StudyRecordOfStudentView> StudyRecordOfStudentView::initWithFrame(const ui::Rect& frame) {
    return ui::make<StudyRecordOfStudentView>(frame);
}

// The titles must be filled in before setUpTopView, which shows them, and the top bar must exist
// before setUpTimeView, which is placed at its lower edge.
void StudyRecordOfStudentView::setUp() {
    View::setUp();
    isShowInPop_ = false;
    array_viewType_ = {"日视图", "周视图", "月视图"};
    setUpTopView();
    setUpTimeView();
}

double StudyRecordOfStudentView::sectionBarHeight() const {
    return FormMetrics().y(35, 60);
}

// Returns a reference, so the fallback is a static string that outlives the call. With three
// titles, a viewBy of 3 or more reads as empty.
const std::string& StudyRecordOfStudentView::viewTitle(std::uint32_t viewBy) const {
    static const std::string none;
    return viewBy < array_viewType_.size() ? array_viewType_[viewBy] : none;
}

void StudyRecordOfStudentView::setUpTopView() {
    const FormMetrics m;
    const double width = m.screenWidth();
    const double barHeight = sectionBarHeight();

    // The list covers the area below the section bar. It is prepared here but joins the view in
    // openViewTypeList.
    popOfViewType_ =
        PopOfStudyRecordsView::initWithFrame({0, barHeight, width, bounds().height() - barHeight});
    popOfViewType_->setDelegate(sharedAs<StudyRecordOfStudentView>());
    popOfViewType_->selectInIndex(static_cast<int>(viewByOfCur_));
    popOfViewType_->resetShowType_dataSources_imgResouces(PopShowTypeView, array_viewType_, {});

    topView_ = ui::View::create({0, 0, width, barHeight});
    topView_->setBackgroundColor(ui::Color::clearColor());
    topView_->addSubview(studentRecordLine({0, barHeight - 1, width, 1}));
    // One point is set aside for the divider: a width of 375 gives two sections of 187, with the
    // divider at 187 and the second section from 188 to 375.
    const double sectionWidth = static_cast<float>((width - 1) / 2);

    sectionOfKindsType_ = SectionsOfSelectView::initWithFrame({0, 0, sectionWidth, barHeight - 1});
    sectionOfKindsType_->setTitle("类型");
    // This section shows its title but does not react to taps.
    sectionOfKindsType_->setIsCanSelect(false);
    sectionOfKindsType_->setSelected(false);
    topView_->addSubview(sectionOfKindsType_);

    topView_->addSubview(studentRecordLine({sectionWidth, m.y(5, 5), 1, barHeight - m.y(10, 10)}));

    sectionOfViewType_ =
        SectionsOfSelectView::initWithFrame({sectionWidth + 1, 0, sectionWidth, barHeight - 1});
    sectionOfViewType_->setTitle(viewTitle(viewByOfCur_));
    sectionOfViewType_->setIsCanSelect(true);
    sectionOfViewType_->setSelected(false);
    // The handler holds the view weakly, since the view owns the section and the section owns the
    // handler; a strong pointer would keep all of them alive in a cycle.
    sectionOfViewType_->setSuccessClickedHandler(
        [weakSelf = std::weak_ptr(sharedAs<StudyRecordOfStudentView>())](bool) {
            if (const auto self = weakSelf.lock()) {
                self->openViewTypeList();
            }
        });
    topView_->addSubview(sectionOfViewType_);
    addSubview(topView_);
}

void StudyRecordOfStudentView::setUpTimeView() {
    const FormMetrics m;
    const double width = m.screenWidth();
    const bool teacher = ConfigParamsMean::loginUserIsTeacher();
    // A teacher's strip is twice as high, to make room for a second row with the student's name
    // and number.
    timeView_ = ui::View::create({0, topView_->frame().maxY(), width, teacher ? m.y(70, 120) : m.y(35, 60)});
    timeView_->setBackgroundColor(ui::Color::clearColor());

    // A blank search date is replaced by text made from the current time.
    const std::string date = !text::isBlank(searchDate_)
                                 ? searchDate_
                                 : UtilMethod::getTimeStrWithFormatter_withDate("", Clock::currentTime());
    const double labelX = m.x(10, 36);
    lal_searchDate_ = studentRecordStripLabel({labelX, 0, width - m.x(20, 72), m.y(34, 60)},
                                              ui::TextAlignment::Left, "日期：" + date);
    timeView_->addSubview(lal_searchDate_);

    const double buttonSide = m.x(20, 40);
    auto calendar = UIButtonCreations::createButtonwithFrame_backgroundColor_image(
        {width - m.x(40, 80), m.x(7.5, 10), buttonSide, buttonSide}, ui::Color::clearColor(),
        ui::Image::imageNamed("fragment_stu_record_calendar.png"));
    calendar->addTarget(weak_from_this(), ui::TouchUpInside,
                        [this](ui::Control& sender) { calendarAction(sender); });
    timeView_->addSubview(calendar);
    timeView_->addSubview(studentRecordLine({0, lal_searchDate_->frame().height(), width, 1}));

    // For other users these two labels stay null, which is why setModelOfRecords checks them
    // before writing.
    if (teacher) {
        const double rowHeight = m.y(34, 60);
        lal_studentName_ = studentRecordStripLabel({labelX, m.y(35, 60), width / 2, rowHeight},
                                                   ui::TextAlignment::Left, "姓名：");
        // The width stops labelX short of the right edge, matching the left margin of the name.
        lal_studentNo_ = studentRecordStripLabel({width / 2, m.y(35, 60), width / 2 - labelX, rowHeight},
                                                 ui::TextAlignment::Right, "学号：");
        timeView_->addSubview(lal_studentName_);
        timeView_->addSubview(lal_studentNo_);
        timeView_->addSubview(studentRecordLine({0, lal_studentNo_->frame().maxY(), width, 1}));
    }
    addSubview(timeView_);
}

// Replaces the whole chart, even when the kinds are the same. The new chart's columns start
// without times, so a record has to be set again afterwards.
void StudyRecordOfStudentView::setKindsType_array(std::vector<LearningRecordType> kinds) {
    kindsType_array_ = std::move(kinds);
    setUpCharmView();
}

void StudyRecordOfStudentView::setUpCharmView() {
    // A chart built before would stay under the new one.
    if (recordChartView_) {
        recordChartView_->removeFromSuperview();
    }
    // The chart takes what is left under the date strip, less a small gap at the bottom, so
    // timeView_ must already have its final frame.
    const double top = timeView_->frame().maxY();
    recordChartView_ = RecordChartView::initWithFrame(
        {0, top, FormMetrics().screenWidth(), bounds().height() - top - FormMetrics().y(5, 10)});
    addSubview(recordChartView_);
    recordChartView_->initChartHorData(kindsType_array_);
    // The pick list opens over the chart.
    if (isShowInPop_) {
        if (const auto pop = cur_showPop_.lock()) {
            bringSubviewToFront(pop.get());
        }
    }
}

// Null is accepted: the labels keep their captions with nothing after them and the chart shows
// zero times. Before a chart exists the record is just stored.
void StudyRecordOfStudentView::setModelOfRecords(std::shared_ptr<ModelLearningRecords> record) {
    modelOfRecords_ = std::move(record);
    if (lal_studentName_ && lal_studentNo_) {
        lal_studentName_->setText("姓名：" +
                                  (modelOfRecords_ ? modelOfRecords_->studentName() : std::string()));
        lal_studentNo_->setText("学号：" + (modelOfRecords_ ? modelOfRecords_->studentNo() : std::string()));
    }
    if (recordChartView_) {
        recordChartView_->setModelOfRecords(modelOfRecords_);
    }
}

// Brings the date, the section title and the list's marked row in line with the period given by
// the caller.
void StudyRecordOfStudentView::resetSearchDate_viewBy(const std::string& date, std::uint32_t viewBy) {
    setSearchDate(date);
    viewByOfCur_ = viewBy;
    sectionOfViewType_->setTitle(viewTitle(viewBy));
    popOfViewType_->selectInIndex(static_cast<int>(viewBy));
}

// The delegate receives the current time, not the date being shown; without a delegate the tap
// does nothing.
void StudyRecordOfStudentView::calendarAction(ui::Control&) {
    if (const auto owner = delegate()) {
        owner->searchOfCalendarSelectAction(Clock::currentTime());
    }
}

void StudyRecordOfStudentView::openViewTypeList() {
    // A list that is still open is taken down first, so that two lists never lie over each other.
    // cur_showPop_ is not cleared on closing, so isShowInPop_ has to be checked before it is used.
    if (isShowInPop_) {
        if (const auto shown = cur_showPop_.lock()) {
            shown->removeFromSuperview();
        }
        sectionOfKindsType_->setSelected(false);
    }
    addSubview(popOfViewType_);
    isShowInPop_ = true;
    cur_showPop_ = popOfViewType_;
}

// Another list's type or an index outside the titles, such as -1 or 3, is ignored and the list
// stays open. The sign is checked before the cast, which would turn -1 into a huge number.
void StudyRecordOfStudentView::indexOfSelect_type(int index, std::uint32_t type) {
    if (type != PopShowTypeView || index < 0 || static_cast<std::size_t>(index) >= array_viewType_.size()) {
        return;
    }
    isShowInPop_ = false;
    // The member still holds the list after its removal, so it can be opened again.
    popOfViewType_->removeFromSuperview();
    // Unselecting is what makes the section respond to taps again.
    sectionOfViewType_->setSelected(false);
    sectionOfViewType_->setTitle(array_viewType_[static_cast<std::size_t>(index)]);
    // The delegate is told last, when the list is closed and the title is updated. viewByOfCur_ is
    // not changed here; resetSearchDate_viewBy stores it.
    if (const auto owner = delegate()) {
        owner->searchOfViewSelect(static_cast<std::uint32_t>(index));
    }
}

// Closes a list without a choice: the title stays as it was and the delegate hears nothing. The
// type decides which section is released for the next tap.
void StudyRecordOfStudentView::dismissThePop_type(PopOfStudyRecordsView& pop, std::uint32_t type) {
    pop.removeFromSuperview();
    isShowInPop_ = false;
    if (type == PopShowTypeKinds) {
        sectionOfKindsType_->setSelected(false);
    } else if (type == PopShowTypeView) {
        sectionOfViewType_->setSelected(false);
    }
}

}  // namespace parlivo
