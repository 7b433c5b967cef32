/*
 * Lets the user pick a place through three wheels, each depending on the one to its left. The area
 * data is loaded once into three objects, and no list is stored per wheel: entriesOf() works it
 * out on demand from the selection in the wheel before it. The picker view therefore holds the
 * only record of what is selected, and a change only needs the wheels to its right reloaded.
 * Buttons and touches all end in dismissWithCode_area(), which reports and then removes the view.
 */
#include "account/views/AreaPickerView.h"

#include <algorithm>

#include "account/AreaFile.h"
#include "foundation/views/UIColorHex.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

constexpr double kWheelsHeight = 200;
constexpr double kBarHeight = 44;

// Entries are arrays with the name at 0 and the code at 1. A missing or non-text element gives an
// empty text instead of an exception.
std::string textAt(const Value& entry, std::size_t index) {
    return entry.is_array() && entry.size() > index && entry[index].is_string()
               ? entry[index].get<std::string>()
               : std::string();
}

std::shared_ptr<ui::View> line(const ui::Rect& frame) {
    auto view = ui::View::create(frame);
    view->setBackgroundColor(UIColorHex::colorWithHexString("dadada"));
    return view;
}

}  // namespace

void AreaPickerView::setUp() {
    View::setUp();
    const auto screen = ui::Screen::mainScreen().bounds().size;
    // The panel is stacked up from the bottom edge: on a height of 667 the confirm bar starts at
    // 623, the wheels at 423 and the title at 379.
    const double wheelsTop = screen.height - kBarHeight - kWheelsHeight;
    const double titleTop = wheelsTop - kBarHeight;

    // Added first so that it lies behind the rest. The title, wheels and buttons are its siblings,
    // not its children, so their frames use this view's coordinates.
    auto panel = ui::View::create({0, titleTop, screen.width, screen.height - titleTop});
    panel->setBackgroundColor(ui::Color::whiteColor());
    addSubview(panel);

    auto title = ui::Label::create({0, titleTop, screen.width, kBarHeight});
    title->setText("选择校区");
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setTextColor(ui::Color::darkGrayColor());
    title->setFont(ui::Font::systemFontOfSize(15));
    addSubview(title);
    addSubview(line({0, titleTop, screen.width, 2}));
    addSubview(line({0, titleTop + 42, screen.width, 2}));

    // Lies within the title's frame, so it is added after the title to be on top of it.
    limitBtn_ = ui::Button::create({screen.width - 88, titleTop + 6, 78, 32});
    limitBtn_->setTitle_forState("不限区域", ui::ControlStateNormal);
    limitBtn_->setTitleColor_forState(ui::Color::whiteColor(), ui::ControlStateNormal);
    limitBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    limitBtn_->setBackgroundImage_forState(ui::Image::imageNamed("nextbtn_normal"), ui::ControlStateNormal);
    limitBtn_->setBackgroundImage_forState(ui::Image::imageNamed("nextbtn_pressed"),
                                           ui::ControlStateHighlighted);
    limitBtn_->addTarget(weak_from_this(), ui::TouchUpInside,
                         [this](ui::Control&) { dismissWithCode_area("000000", ""); });
    addSubview(limitBtn_);

    pickerView_ = ui::make<ui::PickerView>(ui::Rect{0, wheelsTop, screen.width, kWheelsHeight});
    const auto self = sharedAs<AreaPickerView>();
    pickerView_->setDataSource(std::static_pointer_cast<ui::PickerViewDataSource>(self));
    pickerView_->setDelegate(std::static_pointer_cast<ui::PickerViewDelegate>(self));
    addSubview(pickerView_);

    const double confirmTop = wheelsTop + kWheelsHeight;
    auto confirmButton = ui::Button::create({0, confirmTop, screen.width, kBarHeight});
    confirmButton->setTitle_forState("确认", ui::ControlStateNormal);
    confirmButton->setTitleColor_forState(UIColorHex::colorWithHexString("2185d5"), ui::ControlStateNormal);
    confirmButton->titleLabel()->setFont(ui::Font::systemFontOfSize(18));
    confirmButton->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { confirm(); });
    addSubview(confirmButton);
    addSubview(line({0, confirmTop, screen.width, 2}));

    // The picker view is connected while the lists are still empty, so it has to be reloaded once
    // the data is in.
    loadDataFromJson();
    pickerView_->reloadAllComponents();
}

void AreaPickerView::loadDataFromJson() {
    const Value area = AreaFile::read();
    // Without usable data the wheels stay empty, and confirming then reports two empty texts.
    if (!area.is_object()) {
        return;
    }
    if (area.contains("area0") && area["area0"].is_object()) {
        province_ = area["area0"];
    }
    // Taiwan, Hong Kong and Macao have no schools in the list.
    for (const char* code : {"710000", "810000", "820000"}) {
        // Has to happen before the keys are collected below, or the wheel would still list these
        // codes. Erasing a code that is absent does nothing.
        province_.erase(code);
    }
    if (area.contains("area1") && area["area1"].is_object()) {
        city_ = area["area1"];
    }
    if (area.contains("area2") && area["area2"].is_object()) {
        country_ = area["area2"];
    }
    for (const auto& [code, name] : province_.items()) {
        provinceKeys_.push_back(code);
    }
    // The position in this sorted list is the row in the first wheel.
    std::sort(provinceKeys_.begin(), provinceKeys_.end());
}

// Calls selectedEntry() for the wheel to the left, which calls back here: the counties need the
// selected city, which needs the selected province. Component 0 reads its keys directly and ends
// the recursion.
std::vector<Value> AreaPickerView::entriesOf(int component) const {
    std::vector<Value> entries;
    if (component == 0) {
        for (const auto& code : provinceKeys_) {
            const Value& name = province_[code];
            // A name that is not text becomes an empty one rather than being skipped, so rows and
            // provinceKeys_ stay in step.
            entries.push_back(Value::array({name.is_string() ? name : Value(""), code}));
        }
        return entries;
    }
    const auto parent = selectedEntry(component - 1);
    const Value& lists = component == 1 ? city_ : country_;
    const std::string code = parent ? textAt(*parent, 1) : "";
    // Checked before indexing, because reading a missing key from a const object is not allowed.
    if (code.empty() || !lists.contains(code) || !lists[code].is_array()) {
        return entries;
    }
    for (const auto& entry : lists[code]) {
        entries.push_back(entry);
    }
    return entries;
}

std::optional<Value> AreaPickerView::selectedEntry(int component) const {
    const auto entries = entriesOf(component);
    if (entries.empty()) {
        return std::nullopt;
    }
    const int selected = pickerView_ ? pickerView_->selectedRowInComponent(component) : -1;
    const int last = static_cast<int>(entries.size()) - 1;
    // A wheel can still stand on a row of a longer, earlier list: row 9 with 3 entries gives entry
    // 2. A negative row, also used when there is no picker view yet, gives the last entry too.
    return entries[static_cast<std::size_t>(selected < 0 || selected > last ? last : selected)];
}

int AreaPickerView::numberOfComponentsInPickerView(ui::PickerView&) {
    return 3;
}

int AreaPickerView::pickerView_numberOfRowsInComponent(ui::PickerView&, int component) {
    return static_cast<int>(entriesOf(component).size());
}

std::optional<std::string> AreaPickerView::pickerView_titleForRow_forComponent(ui::PickerView&, int row,
                                                                               int component) {
    const auto entries = entriesOf(component);
    if (entries.empty()) {
        return std::nullopt;
    }
    // The row is raised to 0 before the cast, as a negative one would turn into a huge unsigned
    // number. The subtraction cannot wrap because an empty list has already returned.
    const auto index = std::min(static_cast<std::size_t>(std::max(row, 0)), entries.size() - 1);
    return textAt(entries[index], 0);
}

// Reloads from left to right, since the counties depend on the city selected. The row argument is
// not needed, as the selection is read from the wheel itself.
void AreaPickerView::pickerView_didSelectRow_inComponent(ui::PickerView& pickerView, int, int component) {
    if (component == 0) {
        pickerView.reloadComponent(1);
        pickerView.reloadComponent(2);
    } else if (component == 1) {
        pickerView.reloadComponent(2);
    }
}

void AreaPickerView::confirm() {
    const auto province = selectedEntry(0);
    const auto city = selectedEntry(1);
    const auto county = selectedEntry(2);
    // A city without counties ends here as well, and is reported just like a touch outside the
    // controls.
    if (!province || !city || !county) {
        dismissWithCode_area("", "");
        return;
    }
    dismissWithCode_area(textAt(*county, 1),
                         textAt(*province, 0) + "-" + textAt(*city, 0) + "-" + textAt(*county, 0));
}

void AreaPickerView::dismissWithCode_area(const std::string& code, const std::string& area) {
    // The callback or the removal may release the last other reference to this view, so this one
    // keeps it alive until the method returns.
    const auto keepAlive = sharedAs<AreaPickerView>();
    if (pickCompleted_) {
        pickCompleted_(code, area);
    }
    removeFromSuperview();
}

void AreaPickerView::touchesBegan_withEvent(const ui::Touch&) {
    dismissWithCode_area("", "");
}

}  // namespace parlivo
