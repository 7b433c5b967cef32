/*
 * Builds the teacher's record screen and turns taps into calls on a weakly held owner. setUp makes
 * three pop-up lists, then the section bar, the date bar, and an empty-list view and a table that
 * share the remaining area. A tap on a section opens its list through openPop; the list answers
 * through dismissThePop_type, indexOfSelect_type or indexsOfMutiSelect_type, which take it down,
 * reset the section and, for a choice, tell the owner. Records come back through
 * reloadStudyRecordsData, which decides whether the table or the empty-list view shows.
 * isShowInPop_ and cur_showPop_ carry the open list between these calls.
 */
#include "records/StudyRecordsOfTeacherView.h"

#include "foundation/text/UtilMethod.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIButtonCreations.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UIImageViewCreation.h"
#include "foundation/views/UILabelCreation.h"
#include "foundation/views/UIViewCreation.h"
#include "platform/core/Clock.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/BundleImageName.h"
#include "records/CellOfTeacherLearningRecord.h"
#include "records/PopShowType.h"

namespace parlivo {

namespace {

// One height serves the section bar, the date bar and the top edge of the pop-ups. Changing it
// moves all three together, so an open list keeps starting right below the section bar and covers
// the date bar.
double teacherRecordViewBarHeight() {
    return FormMetrics().y(35, 60);
}

}  // namespace

std::shared_ptr<StudyRecordsOfTeacherView> StudyRecordsOfTeacherView::initWithFrame(const ui::Rect& frame) {
    return ui::make<StudyRecordsOfTeacherView>(frame);
}

// The order of the steps matters: the sections copy the pop-up pointers, the date bar takes its
// top from the section bar, and the empty-list view and the table take theirs from the date bar.
void StudyRecordsOfTeacherView::setUp() {
    View::setUp();
    isShowInPop_ = false;
    dataSources_.clear();
    // A title's position is the number the owner receives, so 0, 1 and 2 stand for day, week and
    // month. Reordering the titles changes what a choice means to the owner.
    array_viewType_ = {"日视图", "周视图", "月视图"};
    array_orderType_ = {"姓名", "学号"};
    // Positions here are cast straight to LearningRecordType in indexsOfMutiSelect_type, so this
    // order has to follow the values of that enum. The image list in initPopView runs parallel to
    // it, with five entries as well.
    array_kindsType_ = {"音频", "动画", "语音评测", "辅助翻译", "重点词汇"};
    array_selectKindsType_.clear();
    initPopView();
    setUpTopView();
    setUpTimeView();
    setUpNoDataView();
    setUpDataView();
}

// The lists are made once and stay off screen; openPop adds the wanted one as a subview, and
// closing takes it off again without destroying it.
void StudyRecordsOfTeacherView::initPopView() {
    popOfKindsType_ = makePop(
        PopShowTypeKinds, array_kindsType_,
        {ui::bundleImageName("fragment_stu_record_sound"), ui::bundleImageName("fragment_stu_record_voice"),
         ui::bundleImageName("fragment_stu_record_speed"),
         ui::bundleImageName("fragment_stu_record_translate"),
         ui::bundleImageName("fragment_stu_record_word")});
    popOfViewType_ = makePop(PopShowTypeView, array_viewType_, {});
    popOfOrderType_ = makePop(PopShowTypeOrder, array_orderType_, {});
}

std::shared_ptr<PopOfStudyRecordsView> StudyRecordsOfTeacherView::makePop(std::uint32_t type,
                                                                          std::vector<std::string> titles,
                                                                          std::vector<std::string> images) {
    // The list fills what lies below the section bar: with a bar 35 high in a frame 600 high it
    // starts at 35 and is 565 high. The sections stay uncovered, so another one can be tapped
    // while a list is open.
    const double top = teacherRecordViewBarHeight();
    auto pop = PopOfStudyRecordsView::initWithFrame(
        {0, top, FormMetrics().screenWidth(), frame().size.height - top});
    pop->setDelegate(sharedAs<StudyRecordsOfTeacherView>());
    pop->resetShowType_dataSources_imgResouces(type, std::move(titles), std::move(images));
    return pop;
}

void StudyRecordsOfTeacherView::setUpTopView() {
    const double width = FormMetrics().screenWidth();
    const double height = teacherRecordViewBarHeight();
    const double v = FormMetrics().y(1, 1);
    topView_ =
        UIViewCreation::createViewWithFrame_backgroundColor({0, 0, width, height}, ui::Color::clearColor());
    addSubview(topView_);
    // This line takes the bar's bottom point, which is why the sections are made one point shorter
    // than the bar.
    topView_->addSubview(UIViewCreation::createViewWithFrame_backgroundColor(
        {0, height - 1, width, 1}, UIColorHex::colorSeparateLine2()));
    // Two points of the width go to the upright separators. At a width of 320 a section is 106
    // wide; the sections start at 0, 107 and 214, the separators stand at 106 and 213, and the
    // last section ends exactly at 320.
    const double section = (width - 2) / 3;
    sectionOfKindsType_ = makeSection(0, section, height - 1, "类型", popOfKindsType_);
    sectionOfViewType_ = makeSection(section + 1, section, height - 1, "日视图", popOfViewType_);
    secitonOfOrderType_ = makeSection(2 * section + 2, section, height - 1, "智能排序", popOfOrderType_);
    for (const double x : {section, 2 * section + 1}) {
        topView_->addSubview(UIViewCreation::createViewWithFrame_backgroundColor(
            {x, 5 * v, 1, height - 10 * v}, UIColorHex::colorSeparateLine2()));
    }
}

std::shared_ptr<SectionsOfSelectView> StudyRecordsOfTeacherView::makeSection(
    double x, double width, double height, const std::string& title,
    const std::shared_ptr<PopOfStudyRecordsView>& pop) {
    // The flag passed by the section is ignored; a tap leads to openPop whatever its value.
    auto section = SectionsOfSelectView::initWithFrame({x, 0, width, height});
    section->setIsCanSelect(true);
    section->setSelected(false);
    section->setTitle(title);
    // The section stores this handler, so it is captured weakly; a strong capture would make the
    // section own itself. The pop-up is captured by value at this moment, so it must already
    // exist: assigning a new one to the member later would not change what the tap opens.
    section->setSuccessClickedHandler(weakCallback(
        weak_from_this(), [this, weakSection = std::weak_ptr<SectionsOfSelectView>(section), pop](bool) {
            if (const auto tapped = weakSection.lock()) {
                openPop(tapped, pop);
            }
        }));
    topView_->addSubview(section);
    return section;
}

void StudyRecordsOfTeacherView::openPop(const std::shared_ptr<SectionsOfSelectView>& section,
                                        const std::shared_ptr<PopOfStudyRecordsView>& pop) {
    // At most one list is on screen. The previous one is removed and the other sections lose their
    // selected look before the new list is added. Tapping the section of the list already open
    // removes that list and adds it again, so it stays open.
    if (isShowInPop_) {
        if (cur_showPop_) {
            cur_showPop_->removeFromSuperview();
        }
        for (const auto& other : {sectionOfKindsType_, sectionOfViewType_, secitonOfOrderType_}) {
            if (other != section) {
                other->setSelected(false);
            }
        }
    }
    addSubview(pop);
    isShowInPop_ = true;
    cur_showPop_ = pop;
}

void StudyRecordsOfTeacherView::setUpTimeView() {
    const FormMetrics metrics;
    const bool tablet = metrics.tablet();
    const double width = metrics.screenWidth();
    const double h = metrics.x(1, 1);
    const double height = teacherRecordViewBarHeight();
    // A subclass that builds no section bar leaves topView_ null, and the date bar then moves up
    // to 0. With a section bar 35 high it covers 35 to 70.
    timeView_ = UIViewCreation::createViewWithFrame_backgroundColor(
        {0, topView_ ? topView_->frame().origin.y + topView_->frame().size.height : 0, width, height},
        ui::Color::clearColor());
    addSubview(timeView_);
    // Today goes into the label alone; searchDate_ is not touched here and changes through
    // setSearchDate.
    const std::string today = UtilMethod::getTimeStrWithFormatter_withDate("", Clock::currentTime());
    lal_searchDate_ = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        {tablet ? 36 * h : 10 * h, 0, tablet ? width - 72 * h : width - 20 * h, height},
        ui::Color::clearColor(), UIColorHex::colorFontLight(), metrics.font(13, 16), ui::TextAlignment::Left,
        "日期：" + today);
    timeView_->addSubview(lal_searchDate_);
    // On a phone the button is 20 units square with 7.5 above it, which centres it in a 35-unit
    // bar (7.5 + 20 + 7.5); on a tablet 10 + 40 + 10 fills 60. It lies within the label's width,
    // so it is added after the label.
    auto calendar = UIButtonCreations::createButtonwithFrame_backgroundColor_image(
        tablet ? ui::Rect{width - 80 * h, 10 * h, 40 * h, 40 * h}
               : ui::Rect{width - 40 * h, 7.5 * h, 20 * h, 20 * h},
        ui::Color::clearColor(), ui::Image::imageNamed("fragment_stu_record_calendar.png"));
    // The cast holds because the sender is the button this target is registered on.
    calendar->addTarget(weak_from_this(), ui::TouchUpInside,
                        [this](ui::Control& sender) { calendarAction(static_cast<ui::Button&>(sender)); });
    timeView_->addSubview(calendar);
}

double StudyRecordsOfTeacherView::listTop() const {
    return timeView_ ? timeView_->frame().origin.y + timeView_->frame().size.height : 0;
}

void StudyRecordsOfTeacherView::setUpNoDataView() {
    const FormMetrics metrics;
    const bool tablet = metrics.tablet();
    const double width = metrics.screenWidth();
    const double h = metrics.x(1, 1);
    const double v = metrics.y(1, 1);
    const double top = listTop();
    const double height = frame().size.height - top;
    noDataBackgroundView_ =
        UIViewCreation::createViewWithFrame_backgroundColor({0, top, width, height}, ui::Color::clearColor());
    addSubview(noDataBackgroundView_);
    auto picture =
        ui::ImageView::createWithImage(ui::Image::imageNamed("fragment_all_student_record_server_info.png"));
    // The picture is centred across and starts 90 units above the middle. Being 96 high on a phone
    // and 95 on a tablet, it ends 6 or 5 units below the middle, where the text begins.
    picture->setFrame({width / 2 - 57 * h, height / 2 - 90 * h, 114 * h, tablet ? 95 * h : 96 * h});
    picture->setContentMode(ui::ContentMode::ScaleAspectFit);
    picture->setBackgroundColor(ui::Color::clearColor());
    noDataBackgroundView_->addSubview(picture);
    const auto below = picture->frame().origin.y + picture->frame().size.height;
    noDataBackgroundView_->addSubview(
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
            tablet ? ui::Rect{16 * h, below, width - 32 * h, 50 * v}
                   : ui::Rect{10 * h, below, width - 20 * h, 38 * v},
            ui::Color::clearColor(), UIColorHex::colorFontLight(), metrics.font(15, 18),
            ui::TextAlignment::Center, "没有查询到数据"));
}

void StudyRecordsOfTeacherView::setUpDataView() {
    const double top = listTop();
    // The table gets the same frame as the empty-list view, so showing one in place of the other
    // needs no new layout.
    tableV_studyRecord_ =
        ui::make<ui::TableView>(ui::Rect{0, top, FormMetrics().screenWidth(), frame().size.height - top},
                                ui::TableViewStyle::Grouped);
    tableV_studyRecord_->setBackgroundColor(ui::Color::clearColor());
    tableV_studyRecord_->setSeparatorColor(ui::Color::clearColor());
    tableV_studyRecord_->setDataSource(sharedAs<StudyRecordsOfTeacherView>());
    tableV_studyRecord_->setDelegate(sharedAs<StudyRecordsOfTeacherView>());
    tableV_studyRecord_->registerClass_forCellReuseIdentifier<CellOfTeacherLearningRecord>(
        "CellOfTeacherLearningRecord");
    tableV_studyRecord_->setLayoutMargins({});
    refreshControl_ = PullDownRefresh::attachTo(
        tableV_studyRecord_, weakCallback(weak_from_this(), [this] { pullRefreshData(); }));
    loadMoreControl_ = PullUpLoadMore::attachTo(
        tableV_studyRecord_, weakCallback(weak_from_this(), [this] { loadMoreClassData(); }));
    // There are no records yet, so the empty-list view shows until the first reload that brings
    // some.
    tableV_studyRecord_->setHidden(true);
    addSubview(tableV_studyRecord_);
}

// Replaces the whole list and does not append, so after loading more the owner has to pass the
// earlier rows too. The two setHidden calls use opposite conditions, which leaves exactly one of
// the two views visible. Both views must have been built, as neither is tested for null.
void StudyRecordsOfTeacherView::reloadStudyRecordsData(Records records) {
    dataSources_ = std::move(records);
    noDataBackgroundView_->setHidden(!dataSources_.empty());
    tableV_studyRecord_->setHidden(dataSources_.empty());
    tableV_studyRecord_->reloadData();
}

// The reload also asks for the row heights again, which on a phone depend on the number of kinds.
// The owner is not told; indexsOfMutiSelect_type does that itself.
void StudyRecordsOfTeacherView::setArray_selectKindsType(std::vector<LearningRecordType> kinds) {
    array_selectKindsType_ = std::move(kinds);
    tableV_studyRecord_->reloadData();
}

// Sends the present moment, not searchDate_ or the day shown in the label.
void StudyRecordsOfTeacherView::calendarAction(ui::Button&) {
    if (const auto owner = delegate()) {
        owner->searchOfCalendarSelectAction(Clock::currentTime());
    }
}

// The rows stay as they are until the owner answers with reloadStudyRecordsData; once the owner is
// gone, the gesture has no effect on them.
void StudyRecordsOfTeacherView::pullRefreshData() {
    if (const auto owner = delegate()) {
        owner->pullRefreshData();
    }
}

void StudyRecordsOfTeacherView::loadMoreClassData() {
    if (const auto owner = delegate()) {
        owner->loadMoreData();
    }
}

std::shared_ptr<SectionsOfSelectView> StudyRecordsOfTeacherView::sectionOfType(std::uint32_t type) const {
    switch (type) {
        case PopShowTypeOrder:
            return secitonOfOrderType_;
        case PopShowTypeView:
            return sectionOfViewType_;
        case PopShowTypeKinds:
            return sectionOfKindsType_;
        default:
            return nullptr;
    }
}

// Closes a list without a choice: the section keeps its title and the owner hears nothing.
// cur_showPop_ keeps its value, and the cleared flag marks it as no longer open.
void StudyRecordsOfTeacherView::dismissThePop_type(PopOfStudyRecordsView& pop, std::uint32_t type) {
    pop.removeFromSuperview();
    isShowInPop_ = false;
    if (const auto section = sectionOfType(type)) {
        section->setSelected(false);
    }
}

// Handles the two single-choice lists. Index 1 with PopShowTypeView titles the section "周视图" and
// sends searchOfViewSelect(1). Another type, or an index outside the titles, returns before
// anything changes, so the list stays open.
void StudyRecordsOfTeacherView::indexOfSelect_type(int index, std::uint32_t type) {
    if (type != PopShowTypeOrder && type != PopShowTypeView) {
        return;
    }
    const bool order = type == PopShowTypeOrder;
    const auto& titles = order ? array_orderType_ : array_viewType_;
    if (index < 0 || static_cast<std::size_t>(index) >= titles.size()) {
        return;
    }
    // The list is closed and the title set before the owner is called, so the owner finds this
    // view already in its new state.
    isShowInPop_ = false;
    (order ? popOfOrderType_ : popOfViewType_)->removeFromSuperview();
    const auto section = sectionOfType(type);
    section->setSelected(false);
    section->setTitle(titles[static_cast<std::size_t>(index)]);
    if (const auto owner = delegate()) {
        if (order) {
            owner->searchOfOrderSelect(static_cast<std::uint32_t>(index));
        } else {
            owner->searchOfViewSelect(static_cast<std::uint32_t>(index));
        }
    }
}

// An empty selection is accepted: the rows are rebuilt with no kinds and the owner receives an
// empty list. The section's title does not change, since several kinds may be chosen at once.
void StudyRecordsOfTeacherView::indexsOfMutiSelect_type(const std::vector<int>& indexes, std::uint32_t type) {
    if (type != PopShowTypeKinds) {
        return;
    }
    isShowInPop_ = false;
    popOfKindsType_->removeFromSuperview();
    sectionOfKindsType_->setSelected(false);
    std::vector<LearningRecordType> kinds;
    for (const int index : indexes) {
        kinds.push_back(static_cast<LearningRecordType>(index));
    }
    // Passes a copy, so the same kinds can still go to the owner below. The rows already loaded
    // are redrawn first, without waiting for a reply.
    setArray_selectKindsType(kinds);
    if (const auto owner = delegate()) {
        owner->searchOfKindsTypeSelcts(kinds);
    }
}

int StudyRecordsOfTeacherView::numberOfSectionsInTableView(ui::TableView&) {
    return 1;
}

int StudyRecordsOfTeacherView::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(dataSources_.size());
}

std::shared_ptr<ui::TableViewCell> StudyRecordsOfTeacherView::tableView_cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    // A new cell is made for each request instead of taking one from the reuse queue, so a row
    // cannot keep columns from an earlier choice of kinds. A row beyond the list makes at() throw
    // std::out_of_range.
    auto cell = CellOfTeacherLearningRecord::initWithStyle_reuseIdentifier_record_withArrayKindsType(
        ui::TableViewCellStyle::Default, "CellOfTeacherLearningRecord",
        dataSources_.at(static_cast<std::size_t>(indexPath.row)), array_selectKindsType_);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

std::optional<double> StudyRecordsOfTeacherView::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                                   const ui::IndexPath&) {
    // Tablet rows have one fixed height; phone rows grow or shrink with the number of selected
    // kinds, not with the record in them.
    if (FormMetrics().tablet()) {
        return FormMetrics().y(150, 150);
    }
    return CellOfTeacherLearningRecord::heightOfLearningRecord(
        static_cast<std::int32_t>(array_selectKindsType_.size()));
}

std::optional<double> StudyRecordsOfTeacherView::tableView_heightForHeaderInSection(ui::TableView&, int) {
    // Just above zero on purpose: in a UIKit-style grouped table a plain 0 asks for the default
    // header height, which would leave a gap above the first row.
    return 0.00001;
}

std::optional<double> StudyRecordsOfTeacherView::tableView_heightForFooterInSection(ui::TableView&, int) {
    return FormMetrics().y(20, 40);
}

void StudyRecordsOfTeacherView::tableView_willDisplayCell_forRowAtIndexPath(ui::TableView&,
                                                                            ui::TableViewCell& cell,
                                                                            const ui::IndexPath&) {
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void StudyRecordsOfTeacherView::tableView_didSelectRowAtIndexPath(ui::TableView&,
                                                                  const ui::IndexPath& indexPath) {
    if (const auto owner = delegate()) {
        // The row is an index into dataSources_, so the owner must look it up in the list it last
        // handed over, in the same order.
        owner->teacherHomeDataSelectInIndex(indexPath.row);
    }
}

}  // namespace parlivo
