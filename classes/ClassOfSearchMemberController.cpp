#include "classes/ClassOfSearchMemberController.h"

#include "api/NetworkServiceClass.h"
#include "classes/ClassMemberContact.h"
#include "classes/ClassTabBarController.h"
#include "foundation/text/NSStringValid.h"
#include "foundation/text/NormalisedText.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Text.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "records/ModelListOfData.h"

namespace parlivo {

void ClassOfSearchMemberController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle_style_target_action(
        "搜索", ui::BarButtonItem::Style::Plain, weak_from_this(),
        [this](ui::BarButtonItem&) { searchMemberAction(); }));
    setStanderBackButton();
    setUpViews();
}

void ClassOfSearchMemberController::setUpViews() {
    view_searchMember_ = ViewOfSearchMember::initWithFrame(FormMetrics::formFrameFor(*this));
    view_searchMember_->setDelegate(std::dynamic_pointer_cast<ViewOfClassMemberDelegate>(shared_from_this()));
    view()->addSubview(view_searchMember_);
    view_searchMember_->setDataTotal(0);
    array_searchMember_.attachToControls(
        view_searchMember_->tableV_Member(), view_searchMember_->refreshControl(),
        view_searchMember_->loadMoreControl(), [this](std::int32_t page) { loadClassData(page); });
    array_searchMember_.setOnShown([this] {
        view_searchMember_->reloadMemberData(array_searchMember_.rows());
        view_searchMember_->setDataTotal(total_);
    });
}

void ClassOfSearchMemberController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    resetNavigational();
}

void ClassOfSearchMemberController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    if (txtF_search_) {
        txtF_search_->removeFromSuperview();
    }
}

void ClassOfSearchMemberController::resetNavigational() {
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    if (!txtF_search_) {
        const FormMetrics metrics;
        const double width = metrics.screenWidth();
        txtF_search_ =
            ui::make<ui::TextField>(ui::Rect{width / 2 - metrics.x(100, 220), 7, metrics.x(200, 440), 30});
        txtF_search_->setBackgroundColor(ui::Color::whiteColor());
        txtF_search_->setBorderStyle(ui::TextField::BorderStyle::None);
        txtF_search_->setPlaceholder("根据姓名，学号搜索");
        txtF_search_->setTextColor(UIColorHex::colorFontDark());
        txtF_search_->setFont(metrics.font(15, 18));
        txtF_search_->setTextAlignment(ui::TextAlignment::Left);
        txtF_search_->layer().setCornerRadius(15);
        txtF_search_->layer().setBorderWidth(1);
        txtF_search_->layer().setBorderColor(ui::Color::clearColor());
        txtF_search_->setClipsToBounds(true);
        txtF_search_->setClearButtonMode(ui::TextField::ViewMode::WhileEditing);
        txtF_search_->setDelegate(std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this()));
        auto left = ui::View::create({0, 0, metrics.x(30, 40), 30});
        auto icon = ui::ImageView::createWithImage(ui::Image::imageNamed("member_search.png"));
        icon->setContentMode(ui::ContentMode::ScaleAspectFit);
        icon->setFrame({metrics.x(5, 20), 5, metrics.x(20, 20), 20});
        left->addSubview(icon);
        txtF_search_->setLeftView(left);
        txtF_search_->setLeftViewMode(ui::TextField::ViewMode::Always);
    }
    navigation->navigationBar()->addSubview(txtF_search_);
}

bool ClassOfSearchMemberController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    searchMemberAction();
    return true;
}

std::string ClassOfSearchMemberController::typedQuery() const {
    return NormalisedText::normalised(txtF_search_ ? txtF_search_->text() : std::string());
}

void ClassOfSearchMemberController::searchMemberAction() {
    if (text::isBlank(txtF_search_ ? txtF_search_->text() : std::string())) {
        showFailedTips("搜索条件不能为空！");
        return;
    }
    pullRefreshData();
}

void ClassOfSearchMemberController::pullRefreshData() {
    query_ = typedQuery();
    array_searchMember_.refresh();
}

void ClassOfSearchMemberController::loadMoreData() {
    array_searchMember_.loadMore();
}

void ClassOfSearchMemberController::loadClassData(std::int32_t page) {
    // Digits (ASCII only) are a student number; anything else a name; none asks for everyone.
    const bool digits = NSStringValid::validateNumber(query_);
    requests().send(
        NetworkServiceClass::
            requestClassOfSearchMemberWithClassId_studentName_loginName_studentNo_orderBy_page_rows_success_failure,
        ClassTabBarController::openClassId(), digits ? std::string() : query_, std::string(),
        digits ? query_ : std::string(), static_cast<std::int64_t>(MemberOrderByName), page, kPageRows,
        array_searchMember_.reply([this](const std::shared_ptr<ModelListOfData>& list) {
            total_ = list ? list->total : 0;
            return list ? Matches::Page{list->recordsOf<ModelClassMember>(), list->total} : Matches::Page{};
        }));
}

void ClassOfSearchMemberController::chatWithMember(const std::shared_ptr<ModelClassMember>& member) {
    if (member) {
        ClassMemberContact::chatWithMember(*this, *member);
    }
}

void ClassOfSearchMemberController::addFriendOfTheMember(const std::shared_ptr<ModelClassMember>& member) {
    if (member) {
        ClassMemberContact::addFriendOfTheMember(*this, *member, "请求成功", "请求失败");
    }
}

}  // namespace parlivo
