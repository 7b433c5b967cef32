/*
 * Builds the details of a class as a grouped table whose sections and row titles are chosen once,
 * at set-up, by the role of the signed-in user. setUp fills arrayResource_ and then makes the
 * table, whose data source methods take their counts and titles from that array. In the middle
 * sections the title also decides the cell's look and value, so the titles act as keys as well as
 * text. Values are read from detailOfClass_ whenever cells are built, and taps go to a weakly held
 * delegate.
 */
#include "classes/views/ViewOfClassInfo.h"

#include <utility>

#include "classes/views/CellOfClassHeader.h"
#include "foundation/ConfigParamsMean.h"
#include "foundation/text/NormalisedText.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Text.h"
#include "platform/ui/Label.h"

namespace parlivo {

namespace {

constexpr int kClassInfoHeaderSection = 0;
// For a teacher section 2 holds the edit row, for anyone else the leave row, and didSelectRow
// tests this one constant in both cases.
constexpr int kClassInfoEditSection = 2;
constexpr int kClassInfoDissolveSection = 3;

// Takes the getter as a pointer to member, so one null check covers the name, cover, teacher,
// school and class number. Without a class the text is empty.
std::string classInfoText(const std::shared_ptr<ModelClass>& detail,
                          std::string (ModelClass::*field)() const) {
    // The parentheses around the member access are required: a call binds tighter than .*, so
    // without them the compiler would try to call field itself.
    return detail ? NormalisedText::normalised((*detail.*field)()) : std::string();
}

// The cast makes the argument fit %d. With no class set the count is 0 and the row reads "0人".
std::string classInfoMemberCount(const std::shared_ptr<ModelClass>& detail) {
    const auto count = detail ? static_cast<std::int32_t>(valueIntegerValue(detail->studentNum())) : 0;
    return text::format("%d人", count);
}

}  // namespace

std::shared_ptr<ViewOfClassInfo> ViewOfClassInfo::initWithFrame(const ui::Rect& frame) {
    return ui::make<ViewOfClassInfo>(frame);
}

void ViewOfClassInfo::setUp() {
    View::setUp();
    setBackgroundColor(ui::Color::clearColor());
    if (ConfigParamsMean::loginUserIsTeacher()) {
        // The empty title gives the header section its single row; headerCell never reads it. The
        // red action row has to stay in the last section, because cellForRow recognises it by
        // position: index 3 of 4 sections here, index 2 of 3 in the other branch.
        arrayResource_ = {{""}, {"老师", "学校", "班级编码", "学员数量"}, {"编辑班级"}, {"解散班级"}};
    } else {
        arrayResource_ = {{""}, {"老师", "学校", "学员数量"}, {"退出班级"}};
    }
    setUpDetailView();
}

void ViewOfClassInfo::setUpDetailView() {
    // The width is the screen's, while the height is the view's own at this moment, so the frame
    // must be set before set-up.
    tableV_ = ui::make<ui::TableView>(ui::Rect{0, 0, FormMetrics().screenWidth(), frame().size.height},
                                      ui::TableViewStyle::Grouped);
    tableV_->setBackgroundColor(UIColorHex::colorWithHex_alpha(0xF9F9F9, 1));
    tableV_->setSeparatorColor(UIColorHex::colorSeparateLine());
    // Inset and margins are both zeroed so that the separators run from edge to edge;
    // willDisplayCell does the same on each cell.
    tableV_->setSeparatorInset({});
    tableV_->setLayoutMargins({});
    tableV_->setDataSource(sharedAs<ViewOfClassInfo>());
    tableV_->setDelegate(sharedAs<ViewOfClassInfo>());
    addSubview(tableV_);
}

// Null is accepted: the rows stay, with empty texts and a count of 0. Before the table exists the
// class is only stored, and the cells read it when they are built.
void ViewOfClassInfo::setDetailOfClass(std::shared_ptr<ModelClass> detailOfClass) {
    detailOfClass_ = std::move(detailOfClass);
    if (tableV_) {
        tableV_->reloadData();
    }
}

int ViewOfClassInfo::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<int>(arrayResource_.size());
}

int ViewOfClassInfo::tableView_numberOfRowsInSection(ui::TableView&, int section) {
    return static_cast<int>(arrayResource_.at(static_cast<std::size_t>(section)).size());
}

// Both lookups use at(), so an index outside the layout throws std::out_of_range. A negative one
// does too, as the cast turns it into a huge value.
const std::string& ViewOfClassInfo::titleAt(const ui::IndexPath& indexPath) const {
    return arrayResource_.at(static_cast<std::size_t>(indexPath.section))
        .at(static_cast<std::size_t>(indexPath.row));
}

std::shared_ptr<ui::TableViewCell> ViewOfClassInfo::tableView_cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section == kClassInfoHeaderSection) {
        return headerCell();
    }
    // Comparing with the section count, not a fixed index, finds the action row in both layouts. A
    // teacher's "编辑班级" in section 2 is not last, so it gets a value cell with an arrow.
    if (indexPath.section + 1 == static_cast<int>(arrayResource_.size())) {
        return actionCell(titleAt(indexPath));
    }
    return valueCell(titleAt(indexPath));
}

std::shared_ptr<ui::TableViewCell> ViewOfClassInfo::headerCell() const {
    auto cell = CellOfClassHeader::initWithStyle_reuseIdentifier(ui::TableViewCellStyle::Default,
                                                                 "CellOfClassHeader");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setClassName(classInfoText(detailOfClass_, &ModelClass::name));
    cell->setClassCover(classInfoText(detailOfClass_, &ModelClass::coverUrl));
    return cell;
}

std::shared_ptr<ui::TableViewCell> ViewOfClassInfo::actionCell(const std::string& title) const {
    const FormMetrics metrics;
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    // The label fills the row: its height repeats the y(44, 60) of heightForRow, and the two must
    // change together for the title to stay centred.
    auto label = ui::Label::create({0, 0, metrics.screenWidth(), metrics.y(44, 60)});
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextColor(ui::Color::redColor());
    label->setFont(metrics.font(15, 18));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(title);
    cell->contentView()->addSubview(label);
    return cell;
}

std::shared_ptr<ui::TableViewCell> ViewOfClassInfo::valueCell(const std::string& title) const {
    const FormMetrics metrics;
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Value1, "cell");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->textLabel()->setText(title);
    cell->textLabel()->setFont(metrics.font(15, 18));
    cell->textLabel()->setTextColor(UIColorHex::colorFontMiddle());
    // Returning here also keeps valueOfRow from being asked about this title; it would fall
    // through to the member count and show it beside the edit row.
    if (title == "编辑班级") {
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        return cell;
    }
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->detailTextLabel()->setFont(metrics.font(15, 18));
    cell->detailTextLabel()->setTextColor(UIColorHex::colorFontDark());
    cell->detailTextLabel()->setText(valueOfRow(title));
    return cell;
}

// Matches by title because row numbers differ by role: "学员数量" is row 3 for a teacher and row 2 for
// others. The literals must equal those in setUp, and a title not matched here gets the member
// count.
std::string ViewOfClassInfo::valueOfRow(const std::string& title) const {
    if (title == "老师") {
        // The temporary string lives until the full expression ends, so c_str() stays valid during
        // the call. Without a class the result is just "老师".
        return text::format("%s老师", classInfoText(detailOfClass_, &ModelClass::teacherName).c_str());
    }
    if (title == "学校") {
        return classInfoText(detailOfClass_, &ModelClass::schoolName);
    }
    if (title == "班级编码") {
        return classInfoText(detailOfClass_, &ModelClass::classNo);
    }
    return classInfoMemberCount(detailOfClass_);
}

std::optional<double> ViewOfClassInfo::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                         const ui::IndexPath& indexPath) {
    const FormMetrics metrics;
    return indexPath.section == kClassInfoHeaderSection ? metrics.y(120, 220) : metrics.y(44, 60);
}

std::optional<double> ViewOfClassInfo::tableView_heightForHeaderInSection(ui::TableView&, int) {
    // Next to nothing, but above zero; the visible gaps between sections come from the footers.
    return 0.0001;
}

std::optional<double> ViewOfClassInfo::tableView_heightForFooterInSection(ui::TableView&, int section) {
    const FormMetrics metrics;
    return section == kClassInfoHeaderSection ? metrics.y(11, 20) : metrics.y(44, 60);
}

void ViewOfClassInfo::tableView_willDisplayCell_forRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                                  const ui::IndexPath&) {
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void ViewOfClassInfo::tableView_didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // The locked pointer keeps the owner alive during the call. If the owner is gone, the tap does
    // nothing.
    const auto delegate = delegate_.lock();
    if (!delegate) {
        return;
    }
    // The role is read again at the tap, as the rows were laid out for the role at creation.
    if (ConfigParamsMean::loginUserIsTeacher()) {
        if (indexPath.section == kClassInfoEditSection) {
            delegate->editTheClass();
        } else if (indexPath.section == kClassInfoDissolveSection) {
            delegate->dissolutionOfTheClass();
        }
    } else if (indexPath.section == kClassInfoEditSection) {
        // In the three-section layout, section 2 is "退出班级". Taps on the header and detail rows,
        // sections 0 and 1, match no branch for either role.
        delegate->exitFromTheClass();
    }
}

}  // namespace parlivo
