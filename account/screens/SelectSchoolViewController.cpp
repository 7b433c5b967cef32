/*
 * Shows a paged list of schools narrowed by name, county and phase, and hands the confirmed school
 * to selectCompleted_ before going back. The search field, the area picker, the phase sheet and
 * the location lookup each change one filter and then call loadData; the request lambda attached
 * to schools_ reads the filters when it runs. The picker, sheet, alert and location answers all
 * arrive later, so the button that opened a filter is remembered in selectedBtn_ until its
 * highlight can be cleared.
 */
#include "account/screens/SelectSchoolViewController.h"

#include "account/AreaFile.h"
#include "account/screens/AddSchoolViewController.h"
#include "account/views/SchoolCell.h"
#include "api/NetworkServiceUser.h"
#include "foundation/views/UIAlertViewBlocks.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/WeakCallback.h"
#include "platform/social/LocationFinder.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

constexpr const char* kCellIdentifier = "SchoolCell";
// Serves both as the label's text and as the sign that a location request is running.
constexpr const char* kLocating = "定位中...";
constexpr double kFilterBarHeight = 44;

std::shared_ptr<ui::View> coloured(const ui::Rect& frame, const std::string& hex) {
    auto view = ui::View::create(frame);
    view->setBackgroundColor(UIColorHex::colorWithHexString(hex));
    return view;
}

}  // namespace

void SelectSchoolViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("选择学校");
    setStanderBackButton();
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    const auto screen = ui::Screen::mainScreen().bounds().size;
    layoutSearchBar(screen.width);
    // The text field ends at 84 + 39 = 123, so the filter bar starts at 133 and the list at 177.
    const double filterTop = textField_->frame().maxY() + 10;
    layoutFilterBar(filterTop, screen.width);

    const double listTop = filterTop + kFilterBarHeight;
    const auto self = sharedAs<SelectSchoolViewController>();
    tableView_ = ui::TableView::create({0, listTop, screen.width, screen.height - listTop});
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setSeparatorColor(UIColorHex::colorWithHexString("e6e6e6"));
    tableView_->setSeparatorInset({});
    tableView_->setTableFooterView(ui::View::create());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    // The cell method casts what it dequeues to SchoolCell, which holds because this class is
    // registered under the identifier.
    tableView_->registerClass_forCellReuseIdentifier<SchoolCell>(kCellIdentifier);
    view()->addSubview(tableView_);
    // Has to be attached before the first loadData. The lambda takes the text, county and phase at
    // the moment it runs, so a filter is changed by setting its member and refreshing, and a later
    // page uses the values of that moment.
    schools_.attach(*this, tableView_, [this](std::int32_t page) {
        requests().send(NetworkServiceUser::requestSchoolListWithName_countyCode_phase_page_success_failure,
                        textField_->text(), countyCode_, phase_, page,
                        schools_.reply([](const std::vector<ModelSchool>& schools) {
                            return SchoolList::Page{schools, std::nullopt};
                        }));
    });
    loadData();
}

void SelectSchoolViewController::layoutSearchBar(double width) {
    textField_ = ui::TextField::create({15, 84, width - 80, 39});
    textField_->setBorderStyle(ui::TextField::BorderStyle::None);
    textField_->setBackgroundColor(ui::Color::clearColor());
    textField_->setPlaceholder("输入学校名称");
    textField_->setTextColor(ui::Color::darkGrayColor());
    textField_->setFont(ui::Font::systemFontOfSize(14));
    textField_->setTextAlignment(ui::TextAlignment::Left);
    view()->addSubview(textField_);
    auto underline = coloured({10, 123, width - 90, 1}, "2185d5");
    view()->addSubview(underline);
    // Placed from the underline's end: at a width of 320 the line stops at 240 and the button
    // spans 250 to 308.
    auto searchButton = ui::Button::create({underline->frame().maxX() + 10, 89, 58, 29});
    searchButton->setTitle_forState("查找", ui::ControlStateNormal);
    searchButton->setTitleColor_forState(ui::Color::whiteColor(), ui::ControlStateNormal);
    searchButton->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    searchButton->setBackgroundImage_forState(ui::Image::imageNamed("nextbtn_normal"),
                                              ui::ControlStateNormal);
    searchButton->setBackgroundImage_forState(ui::Image::imageNamed("nextbtn_pressed"),
                                              ui::ControlStateHighlighted);
    searchButton->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { search(); });
    view()->addSubview(searchButton);
}

void SelectSchoolViewController::layoutFilterBar(double top, double width) {
    auto bar = ui::View::create({0, top, width, kFilterBarHeight});
    bar->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(bar);
    const double third = width / 3;
    const char* titles[] = {"不限区域", "全部类型", "默认排序"};
    // The tag is the button's position and is what segmentSelect goes by.
    for (int tag = 0; tag < 3; ++tag) {
        auto button = ui::Button::create({third * tag, 0, third, kFilterBarHeight});
        button->setTag(tag);
        button->setTitle_forState(titles[tag], ui::ControlStateNormal);
        button->setTitleColor_forState(ui::Color::darkGrayColor(), ui::ControlStateNormal);
        button->setTitleColor_forState(UIColorHex::colorWithHexString("2185d5"), ui::ControlStateSelected);
        button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
        button->addTarget(weak_from_this(), ui::TouchUpInside,
                          [this](ui::Control& sender) { segmentSelect(static_cast<ui::Button&>(sender)); });
        // The sort button is disabled so that its taps do not reach segmentSelect, which treats
        // any tag but 0 as the phase filter.
        if (tag == 2) {
            button->setEnabled(false);
            button->setBackgroundColor(ui::Color::colorWithWhite_alpha(0.9, 1));
        }
        bar->addSubview(button);
    }
    // The lines are added after the buttons so that they lie on top of them; the last one fills 42
    // to 44, the bottom edge of the bar.
    bar->addSubview(coloured({third, 0, 2, kFilterBarHeight}, "dadada"));
    bar->addSubview(coloured({third * 2, 0, 2, kFilterBarHeight}, "dadada"));
    bar->addSubview(coloured({0, 0, width, 2}, "dadada"));
    bar->addSubview(coloured({0, 42, width, 2}, "dadada"));
}

void SelectSchoolViewController::loadData() {
    schools_.refresh();
}

void SelectSchoolViewController::loadMoreData() {
    schools_.loadMore();
}

// An empty name is refused for the search button alone; the other filters reload with whatever the
// field holds, empty included.
void SelectSchoolViewController::search() {
    if (textField_->text().empty()) {
        showFailedTips("请输入学校名称");
        return;
    }
    view()->endEditing(true);
    loadData();
}

// The picker is created on first use and kept for later taps.
std::shared_ptr<AreaPickerView> SelectSchoolViewController::picker() {
    if (!picker_) {
        picker_ = ui::make<AreaPickerView>(ui::Screen::mainScreen().bounds());
    }
    return picker_;
}

void SelectSchoolViewController::segmentSelect(ui::Button& button) {
    button.setSelected(true);
    // Held weakly, so that the later answer can clear the highlight of whichever button opened the
    // picker or sheet without keeping that button alive.
    selectedBtn_ = button.sharedAs<ui::Button>();
    if (button.tag() == 0) {
        const auto areaPicker = picker();
        areaPicker->setPickCompleted(
            weakCallback(weak_from_this(), [this](const std::string& code, const std::string&) {
                if (const auto selected = selectedBtn_.lock()) {
                    selected->setSelected(false);
                }
                // An empty code clears the highlight but leaves the county and the list as they
                // were.
                if (!code.empty()) {
                    countyCode_ = code;
                    loadData();
                }
            }));
        // Goes into the navigation controller's view, not this screen's, so that the full-screen
        // picker also covers the navigation bar.
        if (const auto navigation = navigationController()) {
            navigation->view()->addSubview(areaPicker);
        }
        return;
    }
    // The order of the titles matters: the chosen index is stored as phase_ and sent, so 全部 gives
    // 0 and 小学 gives 2.
    auto sheet =
        ui::ActionSheet::create("选择所在学段", sharedAs<SelectSchoolViewController>(), std::string("取消"),
                                std::nullopt, {"全部", "学前", "小学", "初中", "高中", "其他"});
    sheet->showInView(view());
}

void SelectSchoolViewController::actionSheet_didDismissWithButtonIndex(ui::ActionSheet& actionSheet,
                                                                       int buttonIndex) {
    // Runs before the cancel test, so the highlight goes away however the sheet is closed.
    if (const auto selected = selectedBtn_.lock()) {
        selected->setSelected(false);
    }
    if (buttonIndex != actionSheet.cancelButtonIndex()) {
        phase_ = buttonIndex;
        loadData();
    }
}

int SelectSchoolViewController::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(schools_.rows().size());
}

std::optional<double> SelectSchoolViewController::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                                    const ui::IndexPath&) {
    return 44;
}

std::shared_ptr<ui::TableViewCell> SelectSchoolViewController::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = std::static_pointer_cast<SchoolCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(kCellIdentifier, indexPath));
    cell->configWithModel(schools_.rows().at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

void SelectSchoolViewController::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath_animated(indexPath, false);
    // A copy, since the rows may be replaced while the alert is open and the index could then
    // point to another school.
    const ModelSchool school = schools_.rows().at(static_cast<std::size_t>(indexPath.row));
    UIAlertViewBlocks::showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
        "", "是否确定选择该学校?", std::string("取消"), {"确定"},
        weakCallback(weak_from_this(),
                     [this, school](int) {
                         // An opener that set no callback gets nothing; the screen still goes back.
                         if (selectCompleted_) {
                             selectCompleted_(school);
                         }
                         if (const auto navigation = navigationController()) {
                             navigation->popViewControllerAnimated(true);
                         }
                     }),
        {});
}

// Builds the cell once, together with cityLabel_ and gpsControl_; later calls return the same one.
std::shared_ptr<ui::TableViewCell> SelectSchoolViewController::gpsCell() {
    if (gpsCell_) {
        return gpsCell_;
    }
    const auto screen = ui::Screen::mainScreen().bounds().size;
    gpsCell_ = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
    gpsCell_->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cityLabel_ = ui::Label::create({15, 0, 200, 60});
    cityLabel_->setBackgroundColor(ui::Color::clearColor());
    cityLabel_->setTextColor(UIColorHex::colorWithHexString("333333"));
    // Screens at least 1024 points high get 18-point text, the others 15.
    cityLabel_->setFont(ui::Font::systemFontOfSize(screen.height >= 1024 ? 18 : 15));
    gpsCell_->contentView()->addSubview(cityLabel_);
    gpsControl_ = ui::Control::create({screen.width - 120, 0, 150, 60});
    auto relocate = ui::Label::create({27, 0, 70, 60});
    relocate->setText("重新定位");
    relocate->setTextColor(UIColorHex::colorWithHexString("2185d5"));
    relocate->setFont(ui::Font::systemFontOfSize(16));
    gpsControl_->addSubview(relocate);
    auto gpsIcon = ui::ImageView::create({0, 19, 22, 22});
    gpsIcon->setImage(ui::Image::imageNamed("icon-gps"));
    gpsControl_->addSubview(gpsIcon);
    gpsControl_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { requestLocation(); });
    gpsCell_->contentView()->addSubview(gpsControl_);
    return gpsCell_;
}

void SelectSchoolViewController::requestLocation() {
    // Called for its effect: it makes sure cityLabel_ exists before its text is read.
    gpsCell();
    // A second tap is ignored while a request runs. Success and failure both replace this text, so
    // another try is possible once an answer has come.
    if (cityLabel_->text() == kLocating) {
        return;
    }
    cityLabel_->setText(kLocating);
    // Two steps follow each other, first the position and then its address. Both callbacks hold
    // the screen weakly, so a pending request does not keep it alive.
    LocationFinder::shared().requestLocation(
        1000, 300, 5.0, true,
        weakCallback(weak_from_this(), [this](const std::optional<Location>& location,
                                              LocationFinder::Status status) {
            if (status != LocationFinder::Status::Success || !location) {
                locationFailed("定位失败，请检查设置");
                return;
            }
            LocationFinder::shared().reverseGeocodeLocation(
                *location,
                weakCallback(weak_from_this(), [this](const std::vector<Placemark>& placemarks, bool failed) {
                    if (failed || placemarks.empty()) {
                        locationFailed("解析地理信息失败");
                        return;
                    }
                    // The list was checked for being empty above, so back() is valid; with several
                    // placemarks the last one counts.
                    const Placemark& place = placemarks.back();
                    cityLabel_->setText(place.locality + "-" + place.subLocality);
                    // The district is passed as country and the locality as city. This has to come
                    // before loadData, which sends the countyCode_ set here.
                    findCountryCodeForCountry_city_province(place.subLocality, place.locality,
                                                            place.administrativeArea);
                    loadData();
                }));
        }));
}

void SelectSchoolViewController::locationFailed(const std::string& text) {
    cityLabel_->setText(text);
    // With rows already shown, a failed location leaves the list alone; an empty list is loaded
    // with the filters as they stand.
    if (schools_.rows().empty()) {
        loadData();
    }
}

// Finds the county code by name, where country holds the county's name. area2 maps city codes to
// arrays of counties, each an array with the name first and the code second, such as ["海淀区",
// "110108"]. The first equal name with a text code ends the search. city and province play no part
// in the match; they only go into area_, as province-city-county.
void SelectSchoolViewController::findCountryCodeForCountry_city_province(const std::string& country,
                                                                         const std::string& city,
                                                                         const std::string& province) {
    const Value areaFile = AreaFile::read();
    if (areaFile.is_object() && areaFile.contains("area2") && areaFile["area2"].is_object()) {
        for (const auto& [cityCode, counties] : areaFile["area2"].items()) {
            if (!counties.is_array()) {
                continue;
            }
            for (const auto& county : counties) {
                // Size and type are tested before the code is read, so an entry of another shape
                // is passed over.
                if (county.is_array() && county.size() > 1 && county[0] == country && county[1].is_string()) {
                    countyCode_ = county[1].get<std::string>();
                    area_ = province + "-" + city + "-" + country;
                    return;
                }
            }
        }
    }
    // Reached when the file has no usable area2 or no county in it matched.
    countyCode_ = "000000";
}

void SelectSchoolViewController::toAddSchool() {
    auto addSchool = std::make_shared<AddSchoolViewController>();
    addSchool->setArea(area_);
    // 000000 stands for a county that was not found, so the next screen gets an empty code in its
    // place.
    addSchool->setCountryCode(countyCode_ == "000000" ? "" : countyCode_);
    navigationController()->pushViewController_animated(addSchool, true);
}

}  // namespace parlivo
