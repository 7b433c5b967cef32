/*
 * Lays out a grid of share targets with a cancel button below and sends the tapped target's
 * content to the share service. setUp records which clients are installed, and setUpViews builds
 * the tiles from that record, so a client installed later does not appear in an existing panel.
 * heigthOfShareAction computes the matching height from the same Layout before a panel exists. The
 * dimming overlay is a sibling of the panel in the window, so the two are shown and removed
 * together.
 */
#include "foundation/popups/SharePopView.h"

#include <cmath>

#include "foundation/ServerSettings.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIButtonCreations.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UIHelpers.h"
#include "platform/core/Text.h"
#include "platform/social/ShareService.h"
#include "platform/ui/Application.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace parlivo {
namespace {

// Stands in for the share text when none is set or it is blank.
constexpr const char* kSlogan = "无需磁带光盘，学生即可说纯正英语，全方位提高英语成绩。Pelmora正版出版品！";
constexpr const char* kShareTitle = "Pelmora版英语助学神器";

struct Target {
    int platform;
    const char* title;
    const char* icon;
    // Otherwise the client that must be installed for the tile to appear.
    int client;  // 0: always shown
};

// In grid order.
constexpr Target kTargets[] = {
    {SharePlatform::kWechatSession, "微信好友", ui::bundleImageName("sns_icon_22"), SharePlatform::kWechat},
    {SharePlatform::kWechatTimeline, "微信朋友圈", ui::bundleImageName("sns_icon_23"),
     SharePlatform::kWechat},
    {SharePlatform::kQQFriend, "QQ", ui::bundleImageName("sns_icon_24"), SharePlatform::kQQ},
    {SharePlatform::kSinaWeibo, "新浪微博", ui::bundleImageName("sns_icon_1"), 0},
    {SharePlatform::kQZone, "QQ空间", ui::bundleImageName("sns_icon_6"), SharePlatform::kQQ},
    {SharePlatform::kMail, "邮件", ui::bundleImageName("sns_icon_18"), 0},
    {SharePlatform::kSMS, "短信", ui::bundleImageName("sns_icon_19"), 0},
};

// The panel's measures in points for the main screen.
struct Layout {
    // One point of the 320-wide phone or 768-wide tablet design, scaled to the screen's width. On
    // a 375-point phone it is about 1.17, which makes a 70-unit tile about 82 points wide. The
    // cancel font alone is not scaled.
    double unit;
    int columns;
    double tileWidth;
    double tileHeight;
    double cancelHeight;
    double cancelFont;

    static Layout current() {
        const auto& screen = ui::Screen::mainScreen();
        const double width = screen.bounds().size.width;
        if (FormMetrics::isTablet()) {
            const double u = width / 768;
            return {u, 4, 90 * u, 110 * u, 50 * u, 20};
        }
        const double u = width / 320;
        return {u, 3, 70 * u, 90 * u, 38 * u, 16};
    }
    double rowPitch() const { return tileHeight + 10 * unit; }
    // Rounds up, so a partly filled row counts whole: seven tiles in three columns take (7 + 2) /
    // 3 = 3 rows.
    int rows(int tiles) const { return (tiles + columns - 1) / columns; }
    // Where the row after `rows` rows of tiles starts.
    double rowTop(int rows) const { return 10 * unit + rows * rowPitch(); }
};

// Three targets need no client, and WeChat and QQ bring two each. The counts must follow kTargets,
// or the height computed from them no longer fits the grid that setUpViews builds.
int shownTargets(bool wechat, bool qq) {
    return 3 + (wechat ? 2 : 0) + (qq ? 2 : 0);
}

ShareContent contentFor(int platform, const std::optional<std::string>& shareContent) {
    std::string text = shareContent && !text::isBlank(*shareContent) ? *shareContent : kSlogan;
    const std::string link = ServerSettings::shareLinkUrl();
    // These three also get the link inside the text, after two spaces; the others get it only as
    // the content's separate link.
    if (platform == SharePlatform::kSinaWeibo || platform == SharePlatform::kMail ||
        platform == SharePlatform::kSMS) {
        text += "  " + link;
    }
    return ShareService::setUpContent(text, {ServerSettings::shareLogoUrl()}, link, kShareTitle, 0);
}

}  // namespace

// The grid, the cancel button and a 10-unit margin below it. On a 320-point phone with both
// clients, seven tiles end at 10 + 3 * 100 = 310, and 38 + 10 more give 358; with neither client,
// one row gives 158.
float SharePopView::heigthOfShareAction() {
    const auto& service = ShareService::shared();
    const bool wechat = service.isClientInstalled(SharePlatform::kWechat);
    const bool qq = service.isClientInstalled(SharePlatform::kQQ);
    const Layout layout = Layout::current();
    return static_cast<float>(layout.rowTop(layout.rows(shownTargets(wechat, qq))) + layout.cancelHeight +
                              10 * layout.unit);
}

void SharePopView::setUp() {
    View::setUp();
    setBackgroundColor(ui::Color::whiteColor());
    const auto& service = ShareService::shared();
    qqInstalled_ = service.isClientInstalled(SharePlatform::kQQ);
    wechatInstalled_ = service.isClientInstalled(SharePlatform::kWechat);
    // Must follow the two client checks, whose results decide which tiles are made.
    setUpViews();
}

void SharePopView::setUpViews() {
    const std::weak_ptr<SharePopView> weakSelf = std::static_pointer_cast<SharePopView>(shared_from_this());
    // Sized to the whole screen and not added to the panel; showPopView puts it into the window.
    overlay_ = ui::Control::create(ui::Screen::mainScreen().bounds());
    overlay_->setBackgroundColor(ui::Color::colorWithRed_green_blue_alpha(0.16, 0.17, 0.21, 0.5));
    overlay_->setAccessibilityIdentifier("sharePopOverlay");
    overlay_->addTarget(shared_from_this(), ui::TouchUpInside, [this](ui::Control&) { dismissPopView(); });

    const Layout layout = Layout::current();
    // The panel's own width is split into equal columns with each tile centred in its column. At
    // 320 points and three columns the pitch is about 106.7 and the inset about 18.3.
    const double pitch = bounds().size.width / layout.columns;
    const double inset = (pitch - layout.tileWidth) / 2;
    // Counts the tiles made, not the targets passed, so a skipped target leaves no hole in the
    // grid. Tile 4 of a three-column grid lands in column 1 of row 1, both counted from 0.
    int k = 0;
    for (const Target& target : kTargets) {
        if ((target.client == SharePlatform::kWechat && !wechatInstalled_) ||
            (target.client == SharePlatform::kQQ && !qqInstalled_)) {
            continue;
        }
        auto item =
            ShareItem::create({inset + (k % layout.columns) * pitch, layout.rowTop(k / layout.columns),
                               layout.tileWidth, layout.tileHeight});
        item->resetShowData_icon(target.title, target.icon);
        // The panel holds the tile and the tile holds this handler, so a strong capture would keep
        // the panel alive for good.
        item->setSucessHandlerOfShare([weakSelf, platform = target.platform] {
            if (const auto self = weakSelf.lock()) {
                self->shareActionWithPlatform(platform);
            }
        });
        addSubview(item);
        items_.push_back(item);
        ++k;
    }

    const double unit = layout.unit;
    // After the loop k is the number of tiles, so the button starts where the next row of tiles
    // would, at y = 310 for seven tiles on a 320-point phone.
    cancelButton_ = UIButtonCreations::
        createButtonwithFrame_backgroundColor_titleColor_font_title_conrnerRadius_borderWidth_borderColor(
            {16 * unit, layout.rowTop(layout.rows(k)), bounds().size.width - 32 * unit, layout.cancelHeight},
            ui::Color::clearColor(), UIColorHex::colorNaviTintBg(),
            ui::Font::systemFontOfSize(layout.cancelFont), "取消", 5, 1, UIColorHex::colorSeparateLine());
    cancelButton_->addTarget(shared_from_this(), ui::TouchUpInside,
                             [this](ui::Control&) { cancelShareAction(); });
    addSubview(cancelButton_);
}

void SharePopView::showPopView() {
    const auto window = ui::Application::sharedApplication().keyWindow();
    // Without a key window there is nothing to show the panel in, and the call does nothing.
    if (!window) {
        return;
    }
    // The overlay goes in first so that the panel lies above it and gets its own taps.
    window->addSubview(overlay_);
    window->addSubview(std::static_pointer_cast<ui::View>(shared_from_this()));
    setAlpha(1);
    setTransform(ui::AffineTransform::identity());
}

void SharePopView::dismissPopView() {
    // Both are only detached. The panel still holds the overlay, so showPopView can add them
    // again.
    overlay_->removeFromSuperview();
    removeFromSuperview();
}

void SharePopView::cancelShareAction() {
    dismissPopView();
}

void SharePopView::shareActionWithPlatform(int platform) {
    // The panel may be released before the result arrives. The alert is still shown then, and only
    // the dismissal is skipped.
    const std::weak_ptr<SharePopView> weakSelf = std::static_pointer_cast<SharePopView>(shared_from_this());
    ShareService::shared().share(
        platform, contentFor(platform, shareContent_),
        [weakSelf, platform](int state, const Value&, const ShareContent&,
                             const std::optional<ShareError>& error) {
            if (state == ShareResponseState::kSuccess) {
                UIHelpers::showAlertWithTitle_msg_buttonTitle("分享成功", "", "确定");
            } else if (state == ShareResponseState::kFail && error && error->code == 201) {
                // The target's account is not set up: its system settings instead of an alert.
                if (platform == SharePlatform::kMail) {
                    ui::Application::sharedApplication().openURL("prefs:root=iCloud");
                } else if (platform == SharePlatform::kSMS) {
                    ui::Application::sharedApplication().openURL("prefs:root=Store");
                }
            } else if (state == ShareResponseState::kFail) {
                // A string message is shown as it is, and any other JSON value in its serialised
                // form.
                const Value message = error ? error->userInfo.value("error_message", Value()) : Value();
                // Formatted as "%@": a missing message reads "(null)".
                UIHelpers::showAlertWithTitle_msg("分享失败", message.is_string() ? message.get<std::string>()
                                                              : message.is_null() ? "(null)"
                                                                                  : message.dump());
            } else {
                // Any state other than success or failure leaves the panel open.
                return;
            }
            // Reached after a success and after every failure, whether or not an alert was shown.
            if (const auto self = weakSelf.lock()) {
                self->dismissPopView();
            }
        });
}

}  // namespace parlivo
