/*
 * Runs the teacher certification form: it asks the server for the current record, shows it, and
 * sends the edited form back. The labels and photo views are created once and double as the form's
 * storage: rows, sheets and pushed screens write to them, and confirm reads them back. Beside
 * them, schoolId_, the certificate paths and the JPEG data hold what a label cannot. The record's
 * status decides whether the form starts from the login user, reopens with a refusal reason, or is
 * locked.
 */
#include "account/screens/AuditViewController.h"

#include <algorithm>
#include <array>

#include "account/screens/EditViewController.h"
#include "account/screens/SelectSchoolViewController.h"
#include "account/screens/UploadAuditViewController.h"
#include "api/NetworkServiceUser.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/text/NSDictionarysafeObjectForKeyValue.h"
#include "foundation/views/UIButtonCreations.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/JpegData.h"
#include "platform/ui/Screen.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

namespace {

// Shown in place of a missing value and also tested by isUnset, so display and validation must use
// this same text.
constexpr const char* kUnset = "未设置";
// The tags tell the two action sheets apart, as both report to the same delegate method.
constexpr int kSexSheet = 0;
constexpr int kSubjectSheet = 1;
// The order is part of the data sent: the server's subject code is the position in this list plus
// one.
const std::array<std::string, 9> kSubjects{"英语", "语文", "数学", "物理", "化学",
                                           "音乐", "美术", "体育", "其他"};
// Titles by position section × 3 + row, as laid out: the school row takes its own title.
std::string titleAt(const ui::IndexPath& indexPath) {
    static const std::array<std::string, 7> titles{"账        号", "姓        名", "性        别",
                                                   "学        校", "学        科", "证  件  号",
                                                   "上传证件"};
    // Section 0 has three rows, so its rows give 0 to 2 and section 1 gives 3 to 6; section 1, row
    // 2 is 3 + 2 = 5, the certificate number. Changing the first section's row count breaks this
    // sum wherever it is used.
    return titles.at(static_cast<std::size_t>(indexPath.section * 3 + indexPath.row));
}

std::string orUnset(const std::string& text) {
    // The server's text "null" is treated like a blank one.
    return text::isBlank(text) || text == "null" ? kUnset : text;
}

bool isUnset(const std::shared_ptr<ui::Label>& label) {
    // A label is still empty before the first answer has been shown, so that counts as unset too.
    return label->text().empty() || label->text() == kUnset;
}

// The subject of a code, 1-based; a code outside the list is shown as not set.
std::string subjectName(std::int32_t code) {
    // Code 3 gives index 2, \"数学\"; 0 and 10 both fall outside and give the unset text.
    return code >= 1 && code <= static_cast<std::int32_t>(kSubjects.size())
               ? kSubjects[static_cast<std::size_t>(code - 1)]
               : kUnset;
}

std::shared_ptr<ui::Label> valueLabel() {
    auto label = ui::Label::create({115, 0, 200, 60});
    label->setFont(ui::Font::systemFontOfSize(16));
    label->setTextColor(ui::Color::blackColor());
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.5);
    return label;
}

std::shared_ptr<ui::ImageView> photoView(double x) {
    auto view = ui::ImageView::create({x, 5, 67, 50});
    view->setImage(ui::Image::imageNamed("default_fengmian"));
    return view;
}

}  // namespace

void AuditViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("教师认证");
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    setStanderBackButton();
    // The views must exist before the request is made, since loadAuditInfo hides the footer and
    // the answer writes into the labels.
    layoutView();
    loadAuditInfo();
}

void AuditViewController::layoutView() {
    // These views live outside the cells, so an answer can fill them before their rows are built
    // and a rebuilt row still shows the current value.
    nameLabel_ = valueLabel();
    sexLabel_ = valueLabel();
    schoolLabel_ = valueLabel();
    subjectLabel_ = valueLabel();
    certificateNoLabel_ = valueLabel();
    lUploadImageView_ = photoView(115);
    // The first photo ends at 115 + 67 = 182, which leaves a gap of 10 before this one.
    rUploadImageView_ = photoView(192);

    const auto self = sharedAs<AuditViewController>();
    tableView_ = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Grouped);
    tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    tableView_->setBounces(false);
    tableView_->setBackgroundColor(UIColorHex::colorMainBg());
    tableView_->setContentInset({0, 0, 80, 0});
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    footer_ = footer();
    footer_->setHidden(true);
    tableView_->setTableFooterView(footer_);
    view()->addSubview(tableView_);

    const double width = ui::Screen::mainScreen().bounds().size.width;
    auditImageView_ = ui::ImageView::create({width - 129, 20, 109, 82});
    // As a subview of the table, not of the screen, the status stamp scrolls along with the rows.
    tableView_->addSubview(auditImageView_);
}

std::shared_ptr<ui::View> AuditViewController::footer() {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    auto footer = ui::View::create({0, 0, width, 86});
    reasonLabel_ = ui::Label::create({30, 0, width - 60, 50});
    reasonLabel_->setTextColor(ui::Color::redColor());
    reasonLabel_->setNumberOfLines(3);
    reasonLabel_->setFont(ui::Font::systemFontOfSize(13));
    footer->addSubview(reasonLabel_);
    // The reason above takes 50 points and the button 36, which together fill the footer's 86.
    auto submit = UIButtonCreations::createButtonwithFrame_backgroundColor_titleColor_font_title(
        {10, 50, width - 20, 36}, ui::Color::clearColor(), ui::Color::whiteColor(),
        ui::Font::systemFontOfSize(14), "提交认证");
    const ui::EdgeInsets caps{0, 6, 0, 6};
    submit->setBackgroundImage_forState(
        ui::Image::imageNamed("nextbtn_normal")->resizableImageWithCapInsets(caps), ui::ControlStateNormal);
    submit->setBackgroundImage_forState(
        ui::Image::imageNamed("nextbtn_pressed")->resizableImageWithCapInsets(caps),
        ui::ControlStateHighlighted);
    submit->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { confirm(); });
    footer->addSubview(submit);
    return footer;
}

void AuditViewController::loadAuditInfo() {
    // Only showStatus uncovers the footer again, so the form cannot be submitted until an answer
    // has been handled.
    footer_->setHidden(true);
    requests().send(NetworkServiceUser::requestAuditInfoDetail_failure,
                    whenAnswered([this](const std::optional<Value>& record) {
                        showStatus(record);
                    }).orTip(localizedString("服务器未知错误，获取认证信息失败")));
}

void AuditViewController::showStatus(const std::optional<Value>& record) {
    footer_->setHidden(false);
    // No record, or one that is not an object, leaves the status at 0. Any other status therefore
    // proves there is a record, which is why the branches below may dereference it.
    const bool hasRecord = record && record->is_object();
    const std::int32_t status =
        hasRecord
            ? text::intValue(NSDictionarysafeObjectForKeyValue::safeObjectForKey(*record, "auditInfoStatus"))
            : 0;
    if (status == 0) {
        // Nothing has been submitted yet, so the form starts with what the account already knows.
        fillFromLoginUser();
        auditImageView_->setHidden(true);
    } else if (status == 2) {
        auditImageView_->setHidden(true);
        // The reason sits in the footer above the submit button, so the user can correct the form
        // and send it again.
        reasonLabel_->setText("审核失败: " +
                              NSDictionarysafeObjectForKeyValue::safeObjectForKey(*record, "detail"));
        fillFromRecord(*record);
    } else {
        // Under review (1) or approved (3 and any other code): nothing to change any more.
        tableView_->setAllowsSelection(false);
        // Dropping the footer takes the submit button away, as turning selection off takes away
        // every way into an editor.
        tableView_->setTableFooterView(nullptr);
        auditImageView_->setHidden(false);
        auditImageView_->setImage(ui::Image::imageNamed(status == 1 ? "examining" : "examined"));
        fillFromRecord(*record);
    }
    tableView_->reloadData();
}

void AuditViewController::fillFromLoginUser() {
    const auto user = ConfigGlobal::loginUser();
    nameLabel_->setText(orUnset(user ? user->userFullName() : ""));
    // Only 1 reads as male; a missing user or any other value shows \"女\", so the sex row is
    // filled from the start.
    sexLabel_->setText(user && user->sex() == 1 ? "男" : "女");
    if (user && user->schoolId() != 0) {
        schoolLabel_->setText(orUnset(user->schoolName()));
        schoolId_ = user->schoolId();
    } else {
        // The unset label alone is enough for failedCheck to ask for a school, whatever schoolId_
        // holds.
        schoolLabel_->setText(kUnset);
    }
    subjectLabel_->setText(kUnset);
    certificateNoLabel_->setText(kUnset);
}

// Overwrites the whole form from the record, including the school id and photo paths that no label
// shows but submission depends on.
void AuditViewController::fillFromRecord(const Value& record) {
    const auto field = [&record](const char* key) {
        return NSDictionarysafeObjectForKeyValue::safeObjectForKey(record, key);
    };
    nameLabel_->setText(orUnset(field("name")));
    sexLabel_->setText(text::intValue(field("sex")) == 1 ? "男" : "女");
    schoolLabel_->setText(orUnset(field("schoolName")));
    subjectLabel_->setText(subjectName(text::intValue(field("subject"))));
    certificateNoLabel_->setText(orUnset(field("certificateNo")));
    // A path kept here later stands for a photo already on the server, so failedCheck does not
    // demand a new picture for that side.
    certificatePathA_ = field("certificatePathA");
    certificatePathB_ = field("certificatePathB");
    RemoteImage::setImage(lUploadImageView_, certificatePathA_);
    RemoteImage::setImage(rUploadImageView_, certificatePathB_);
    schoolId_ = text::intValue(field("schoolId"));
}

int AuditViewController::numberOfSectionsInTableView(ui::TableView&) {
    return 2;
}

int AuditViewController::tableView_numberOfRowsInSection(ui::TableView&, int section) {
    return section == 0 ? 3 : 4;
}

std::optional<std::string> AuditViewController::tableView_titleForHeaderInSection(ui::TableView&,
                                                                                  int section) {
    return section == 0 ? "个人信息" : "认证信息";
}

std::optional<double> AuditViewController::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                             const ui::IndexPath&) {
    return 60;
}

std::optional<double> AuditViewController::tableView_heightForHeaderInSection(ui::TableView&, int) {
    return 50;
}

std::optional<double> AuditViewController::tableView_heightForFooterInSection(ui::TableView&, int) {
    return 0.5;
}

std::shared_ptr<ui::TableViewCell> AuditViewController::tableView_cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto title = ui::Label::create({15, 0, 80, 60});
    title->setTextColor(ui::Color::darkGrayColor());
    title->setFont(ui::Font::systemFontOfSize(16));
    title->setText(titleAt(indexPath));
    cell->contentView()->addSubview(title);
    // The same numbering as in titleAt; it picks the row's content here and its action in the
    // selection method.
    const int position = indexPath.section * 3 + indexPath.row;
    if (position == 6) {
        cell->contentView()->addSubview(lUploadImageView_);
        cell->contentView()->addSubview(rUploadImageView_);
    } else if (position == 0) {
        // The account name cannot be edited, so it needs no member; a fresh label is made each
        // time the row is built.
        auto account = valueLabel();
        const auto user = ConfigGlobal::loginUser();
        account->setText(user ? user->userName() : "");
        cell->contentView()->addSubview(account);
    } else {
        // Indexed by position; the null entry stands for row 0, handled above, and position 6
        // never reaches this point either.
        const std::shared_ptr<ui::Label> labels[] = {nullptr,      nameLabel_,    sexLabel_,
                                                     schoolLabel_, subjectLabel_, certificateNoLabel_};
        cell->contentView()->addSubview(labels[position]);
    }
    // The arrow marks rows that open something; the account row has none and falls to the default
    // case when tapped.
    if (position != 0) {
        const double width = ui::Screen::mainScreen().bounds().size.width;
        auto arrow = ui::ImageView::create({width - 25, 24, 6, 12});
        arrow->setImage(ui::Image::imageNamed("text_right"));
        cell->contentView()->addSubview(arrow);
    }
    return cell;
}

void AuditViewController::tableView_didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto self = sharedAs<AuditViewController>();
    switch (indexPath.section * 3 + indexPath.row) {
        case 1:
            editText(1, nameLabel_);
            break;
        case 2: {
            auto sheet =
                ui::ActionSheet::create("选择性别", self, std::string("取消"), std::nullopt, {"男", "女"});
            sheet->setTag(kSexSheet);
            sheet->showInView(tableView_);
            break;
        }
        case 3: {
            auto selection = std::make_shared<SelectSchoolViewController>();
            selection->setSelectCompleted(weakCallback(weak_from_this(), [this](const ModelSchool& school) {
                // The id is what gets submitted and the name is what the user sees; failedCheck
                // wants both, so they are always set together here.
                schoolId_ = text::intValue(school.schoolId);
                schoolLabel_->setText(school.schoolName);
            }));
            navigationController()->pushViewController_animated(selection, true);
            break;
        }
        case 4: {
            // The buttons are the subject list itself, so a chosen title can be found in that list
            // again on submission.
            auto sheet =
                ui::ActionSheet::create("选择学科", self, std::string("取消"), std::nullopt,
                                        std::vector<std::string>(kSubjects.begin(), kSubjects.end()));
            sheet->setTag(kSubjectSheet);
            sheet->showInView(tableView_);
            break;
        }
        case 5:
            editText(5, certificateNoLabel_);
            break;
        case 6:
            openPhotos();
            break;
        default:
            break;
    }
}

// Pushes the text editor for one label. The kind is the row's position, 1 for the name and 5 for
// the certificate number, and the result is written straight into the label.
void AuditViewController::editText(std::uint64_t kind, std::shared_ptr<ui::Label> label) {
    auto editor = std::make_shared<EditViewController>();
    editor->setEditInfoType(kind);
    // The editor holds the label weakly, so a result that comes after the form has gone is
    // dropped.
    editor->setEditCompleted([weakLabel = std::weak_ptr<ui::Label>(label)](const std::string& text) {
        if (const auto target = weakLabel.lock()) {
            target->setText(text);
        }
    });
    navigationController()->pushViewController_animated(editor, true);
}

// Opens the photo screen with the paths known so far and takes back up to two new pictures.
void AuditViewController::openPhotos() {
    auto photos = std::make_shared<UploadAuditViewController>();
    photos->setCertificatePathA(certificatePathA_);
    photos->setCertificatePathB(certificatePathB_);
    photos->setUploadCompleted(
        weakCallback(weak_from_this(), [this](const ui::ImagePtr& cover, const ui::ImagePtr& innerPage) {
            // Each side is handled on its own: a null picture means that side was not replaced,
            // and its view and data stay as they were.
            if (cover) {
                lUploadImageView_->setImage(cover);
                // The view is for display; the JPEG data, at quality 0.8, is what confirm uploads.
                lImageData_ = ui::UIImageJPEGRepresentation(cover, 0.8);
            }
            if (innerPage) {
                rUploadImageView_->setImage(innerPage);
                rImageData_ = ui::UIImageJPEGRepresentation(innerPage, 0.8);
            }
        }));
    navigationController()->pushViewController_animated(photos, true);
}

void AuditViewController::actionSheet_didDismissWithButtonIndex(ui::ActionSheet& actionSheet,
                                                                int buttonIndex) {
    // Cancelling keeps the earlier value.
    if (buttonIndex == actionSheet.cancelButtonIndex()) {
        return;
    }
    const auto label = actionSheet.tag() == kSexSheet ? sexLabel_ : subjectLabel_;
    // The button's title becomes the value itself; confirm later translates it back into a code.
    label->setText(actionSheet.buttonTitleAtIndex(buttonIndex));
}

// Checks the fields in the order of the rows and returns the tip for the first one missing, or
// nothing when the form can be sent.
std::optional<std::string> AuditViewController::failedCheck() const {
    if (isUnset(nameLabel_)) {
        return "请填写姓名";
    }
    if (isUnset(sexLabel_)) {
        return "请选择性别";
    }
    // The name alone is not enough, because a record can carry a school name with an id of 0 and
    // only the id is sent.
    if (isUnset(schoolLabel_) || schoolId_ == 0) {
        return "请选择学校";
    }
    if (isUnset(subjectLabel_)) {
        return "请选择学科";
    }
    if (isUnset(certificateNoLabel_)) {
        return "请填写证件号";
    }
    // Each side needs either new data or a path from the server: a new cover with an inner page
    // already uploaded passes, while a cover alone does not.
    if ((lImageData_.empty() && certificatePathA_.empty()) ||
        (rImageData_.empty() && certificatePathB_.empty())) {
        return "请上传证件照";
    }
    return std::nullopt;
}

void AuditViewController::confirm() {
    if (const auto tip = failedCheck()) {
        showFailedTips(*tip);
        return;
    }
    // The search finds an entry because failedCheck has ruled out the unset text, and other label
    // texts come from this list. \"数学\" is at index 2 and is sent as 3, the reverse of
    // subjectName.
    const auto subject = std::find(kSubjects.begin(), kSubjects.end(), subjectLabel_->text());
    const Value parameters = {{"userId", ConfigGlobal::loginUserId()},
                              {"subject", static_cast<int>(subject - kSubjects.begin()) + 1},
                              {"sex", sexLabel_->text() == "男" ? 1 : 2},
                              {"certificateNo", certificateNoLabel_->text()},
                              {"schoolId", schoolId_},
                              {"name", nameLabel_->text()}};
    // A photo already on the server and not replaced has no data, and the upload leaves it out.
    const std::vector<UploadImage> images{{lImageData_, "certificateFileA", "certificateFileA"},
                                          {rImageData_, "certificateFileB", "certificateFileB"}};
    // A refusal always carries a message ("操作失败" at least), so the success tip and the close
    // follow an acceptance only.
    requests().send(NetworkServiceUser::requestSubmitAuditInfoWithImgs_parmas_success_failure, images,
                    parameters, whenAccepted([this] {
                                    showSuccessTipsToWindow("提交成功");
                                    // The half second lets the success tip be seen before the
                                    // screen closes.
                                    requests().after(0.5, [this] { backAction(); });
                                }).orTip(localizedString("服务器未知错误，提交失败")));
}

}  // namespace parlivo
