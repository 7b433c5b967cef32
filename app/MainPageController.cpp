/*
 * Builds the home page, with adverts, three entries and three course buttons, and runs the
 * download and unpacking of the dictionary and grammar packages. A tap on a package entry opens
 * its screen once the package's flag is set; otherwise an archive on the disk is unpacked, or a
 * download is started. Both routes end in unpackEnded, which records success, removes the overlay
 * and enables the entry again. An entry is disabled while its overlay is shown, and that state is
 * also how the page knows it already follows an unpack. Type 1 stands for the dictionary and 0 for
 * the grammar library throughout.
 */
#include "app/MainPageController.h"

#include <filesystem>
#include <string>

#include "account/UtilLoginMethod.h"
#include "account/screens/PersonalController.h"
#include "api/EndpointPaths.h"
#include "api/NetworkService.h"
#include "books/V3_BookOnlineController.h"
#include "books/V3_BookShelfController.h"
#include "download/engine/CDNDownloader.h"
#include "download/engine/PackageUnpacker.h"
#include "download/views/DownloadView.h"
#include "foundation/ServerSettings.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/HudTessal.h"
#include "foundation/views/UIAlertViewBlocks.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "messaging/home/MessageController.h"
#include "platform/core/Localization.h"
#include "platform/core/UserDefaults.h"
#include "platform/core/WeakCallback.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/widgets/BlockAlert.h"
#include "study/dictionary/DictionaryViewController.h"
#include "study/grammar/GrammarViewController.h"

namespace parlivo {

namespace {

enum class DeviceClass { Phone, SmallPhone, Tablet };

// By the display mode the screen reports, as the page was designed against.
DeviceClass deviceClass() {
    // Tablets are tested first. Of the remaining modes only exactly 640 by 960 counts as the small
    // phone; every other size takes the ordinary phone layout.
    const ui::Size mode = ui::Screen::mainScreen().currentModeSize();
    if (FormMetrics::isTabletMode(mode)) {
        return DeviceClass::Tablet;
    }
    return mode == ui::Size{640, 960} ? DeviceClass::SmallPhone : DeviceClass::Phone;
}

ui::Size screenSize() {
    return ui::Screen::mainScreen().bounds().size;
}

ui::Font pageFont() {
    return ui::Font::systemFontOfSize(deviceClass() == DeviceClass::Tablet ? 15 : 12);
}

// What tells the two packages apart on this page.
struct PackageEntry {
    // Names the package to PackageUnpacker, both for finding its archive and for unpacking or
    // following it.
    PackageKind kind;
    const char* popUpTitle;
    std::string path;  // with its query
    // The page's type number as text, "1" for the dictionary and "0" for grammar, in the form
    // CDNDownloader is given it.
    const char* downloaderType;
    // The user-defaults key that unpackEnded sets after a successful unpack and openOrFetch reads
    // to choose between opening and fetching.
    const char* flagKey;
};

// Both entries are built on first use and last for the rest of the run, so callers may keep the
// reference. Any type other than 1 yields the grammar package.
const PackageEntry& packageOfType(int type) {
    static const PackageEntry dictionary{PackageKind::Dictionary, "正在下载：词典",
                                         endpoint::kDictionaryPackage, "1",
                                         MainPageController::kDictDownloadedKey};
    static const PackageEntry grammar{PackageKind::Grammar, "正在下载：语法库",
                                      std::string(endpoint::kGrammarPackage) + "?category=jh", "0",
                                      MainPageController::kGrammarDownloadedKey};
    return type == 1 ? dictionary : grammar;
}

double overlaySide() {
    // Shared by the entry icons and the unpacking overlay, so that one covers the other. It scales
    // with the height: 110 on a screen 1024 high, about 61 on one 568 high.
    return screenSize().height * 110 / 1024;
}

}  // namespace

// One package download started from this page: its pop-up and overlay, and the task whose
// reports it takes; reports of any other task (an earlier one, paused or replaced) are
// dropped.
struct MainPageController::Download {
    int type = 0;
    // Weak because the pop-up's resume block holds this download; a strong pointer back would keep
    // both alive for good.
    std::weak_ptr<DownloadView> popUp;
    std::shared_ptr<ui::View> overlay;
    // Replaced by each launchDownload. Callbacks compare their own task with it to tell whether
    // their report still counts.
    std::shared_ptr<HttpTask> currentTask;
};

MainPageController::MainPageController() {
    // The page's content starts below the bars instead of running under them, which lets
    // layoutView place the adverts at y 0.
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

void MainPageController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    layoutView();
    arraySlide_.clear();
    requestSlideListUrl();
}

void MainPageController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    for (const int type : {1, 0}) {
        const auto& entry = entryOfType(type);
        // Picks up an unpack that this page is not showing, such as one begun by an earlier
        // instance of it. An entry that is already disabled has its overlay, so coming back to the
        // page does not add a second one.
        if (entry && entry->isEnabled() && PackageUnpacker::shared()->isUnpacking(packageOfType(type).kind)) {
            const auto overlay = unzipView(type);
            followUnpack(type, overlay, true);
        }
    }
}

void MainPageController::layoutView() {
    const auto [SW, SH] = screenSize();
    const auto [VW, VH] = view()->bounds().size;
    const DeviceClass device = deviceClass();
    const bool tablet = device == DeviceClass::Tablet;
    // Sizes scale from a design height of 1024 on tablets and 568 on phones. A phone 568 high gets
    // adverts of 165 and a gap of 10; a small phone 480 high gets about 110 for the adverts,
    // leaving more room for the rest.
    const double advertHeight = tablet                              ? SH * 400 / 1024
                                : device == DeviceClass::SmallPhone ? SH * 130 / 568
                                                                    : SH * 165 / 568;
    const double gap = tablet ? SH * 10 / 1024 : SH * 10 / 568;
    // Handed to the controls as a weak target: they belong to the page's own view, so a strong
    // reference would close a cycle.
    const std::weak_ptr<MainPageController> weakSelf = sharedAs<MainPageController>();

    adView_ = ui::make<MyAdView>(ui::Rect{0, 0, SW, advertHeight});
    adView_->setDelegate(std::static_pointer_cast<MyAdViewDelegate>(sharedAs<MainPageController>()));
    view()->addSubview(adView_);

    auto strip = ui::View::create({0, advertHeight + gap, VW, SH * 200 / 1024});
    strip->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(strip);
    const char* captions[] = {"电子课本", "语法库", "词典"};
    const double entryWidth = VW / 3;
    const double side = overlaySide();
    for (int i = 0; i < 3; ++i) {
        auto entry = ui::Control::create({i * entryWidth, 0, entryWidth, strip->frame().size.height});
        entry->setBackgroundColor(ui::Color::clearColor());
        // The index serves as tag, icon number and caption position at once, and
        // gateWaySelectWithTag chooses by it. Reordering the captions means changing the tag
        // constants and the icon files with them.
        entry->setTag(i);
        entry->addTarget(weakSelf, ui::TouchUpInside,
                         [this](ui::Control& sender) { gateWaySelectWithTag(sender); });
        auto icon = ui::ImageView::create({(entryWidth - side) / 2, SH * 25 / 1024, side, side});
        icon->setImage(ui::Image::imageNamed("mainpage_gateway_icon_" + std::to_string(i) + ".png"));
        entry->addSubview(icon);
        auto caption =
            UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
                {0, 0, SH * 110 / 1024, SH * 20 / 1024}, ui::Color::clearColor(), UIColorHex::colorFontDark(),
                pageFont(), ui::TextAlignment::Center, captions[i]);
        caption->setCenter({entryWidth / 2, SH * 160 / 1024});
        entry->addSubview(caption);
        strip->addSubview(entry);
        // Only the two package entries are remembered, because entryOfType must find them later to
        // disable them and carry their overlay.
        if (i == kGrammarTag) {
            grammarControl_ = entry;
        } else if (i == kDictTag) {
            dictControl_ = entry;
        }
    }

    const double panelY = strip->frame().maxY() + gap;
    auto panel = ui::View::create({0, panelY, VW, VH - panelY});
    panel->setBackgroundColor(ui::Color::whiteColor());
    // The page's view gets its final height below the bars only once it is shown.
    panel->setAutoresizingMask(ui::FlexibleHeight);
    view()->addSubview(panel);
    const ui::Rect headingFrame{SW * 10 / 768, 0, VW - SW * 10 / 768,
                                tablet ? SH * 30 / 1024 : SH * 30 / 568};
    panel->addSubview(UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        headingFrame, ui::Color::clearColor(), UIColorHex::colorFontLight(), pageFont(),
        ui::TextAlignment::Left, "同步教材"));
    auto line = ui::View::create(
        {headingFrame.origin.x, 0, headingFrame.size.width, tablet ? SH * 0.5 / 1024 : SH * 0.5 / 568});
    line->setBackgroundColor(UIColorHex::colorMainBg());
    panel->addSubview(line);

    // Button width. On a phone 320 wide it is (320 - 75) / 3, about 81.7; on a small phone 70; on
    // a tablet 768 wide (768 - 315) / 3 = 151.
    const double b = tablet                              ? (SW - SW * 0.41015625) / 3
                     : device == DeviceClass::SmallPhone ? SW * 70 / 320
                                                         : (SW - SW * 75 / 320) / 3;
    const double m = tablet                              ? SW * 50 / 768
                     : device == DeviceClass::SmallPhone ? SW * 25 / 320
                                                         : SW * 10 / 320;
    // Whatever the margins and buttons leave is split into the two gaps between three buttons.
    // With a view as wide as the screen, a small phone gives (320 - 50 - 210) / 2 = 30 and a
    // tablet (768 - 100 - 453) / 2 = 107.5.
    const double s = (VW - 2 * m - 3 * b) / 2;
    for (int j = 0; j < 3; ++j) {
        auto button = ui::Button::create({0, 0, b, 1.5 * b});
        button->setBackgroundImage_forState(
            ui::Image::imageNamed("mainpage_coursecategory_icon_" + std::to_string(j)),
            ui::ControlStateNormal);
        button->setTag(j);
        button->setAccessibilityIdentifier("course_" + std::to_string(j));
        // Buttons are placed by their centre: half a width in from the margin, then one width and
        // one gap further for each. The height is 1.5 times the width, so 0.75 * b is half of it
        // and the top edge lies at SH * 55 / 1024.
        button->setCenter({m + b / 2 + j * (b + s), 0.75 * b + SH * 55 / 1024});
        button->addTarget(weakSelf, ui::TouchUpInside,
                          [this](ui::Control& sender) { courseCategorySelectWithTag(sender); });
        panel->addSubview(button);
    }
}

void MainPageController::requestSlideListUrl() {
    // Both outcomes draw the adverts. An answer without slides empties the list, and no answer
    // leaves it as viewDidLoad cleared it, so in either case the bundled pictures still appear.
    requests().send(NetworkService::requestMainAdvertiseWithSuccess_failure,
                    whenReceived([this](const std::optional<NetworkServiceAdvertise::Slides>& slides) {
                        arraySlide_ = slides.value_or(NetworkServiceAdvertise::Slides{});
                        resetAdvertiseDataResources();
                    }).onNoAnswer([this] { resetAdvertiseDataResources(); }));
}

void MainPageController::resetAdvertiseDataResources() {
    std::vector<std::string> urls;
    std::vector<std::string> names;
    // Addresses and names are appended together, so a slide's name has the same index as its
    // picture. Slides with info id 2 are left out of both lists.
    for (const auto& slide : arraySlide_) {
        if (slide->slideInfoId() != 2) {
            urls.push_back(slide->picUrl());
            names.push_back(slide->name());
        }
    }
    // The six bundled pictures follow whatever the server sent, so the advert view has something
    // to show even offline.
    for (const char* image :
         {"slide_3.jpg", "slide_4.png", "slide_5.png", "slide_6.png", "slide_7.png", "slide_8.png"}) {
        urls.emplace_back(image);
    }
    names.insert(names.end(), 8, "");
    adView_->drawAdViewWithNameArray_urlArray_animationDurtion(names, urls, 3.0);
}

void MainPageController::myAdViewTappedAtIndex(std::int64_t) {}

const std::shared_ptr<ui::Control>& MainPageController::entryOfType(int type) const {
    return type == 1 ? dictControl_ : grammarControl_;
}

void MainPageController::gateWaySelectWithTag(ui::Control& entry) {
    switch (entry.tag()) {
        case kBookShelfTag:
            navigationController()->pushViewController_animated(std::make_shared<V3_BookShelfController>(),
                                                                true);
            break;
        case kDictTag:
            openOrFetch(1);
            break;
        case kGrammarTag:
            openOrFetch(0);
            break;
        default:
            break;
    }
}

void MainPageController::openOrFetch(int type) {
    const PackageEntry& package = packageOfType(type);
    // The checks run from least to most costly: an unpacked package is opened, an archive on the
    // disk is unpacked, and only then is the network considered.
    if (UserDefaults::standardUserDefaults().boolForKey(package.flagKey)) {
        std::shared_ptr<ui::ViewController> screen;
        if (type == 1) {
            screen = std::make_shared<DictionaryViewController>();
        } else {
            screen = std::make_shared<GrammarViewController>();
        }
        navigationController()->pushViewController_animated(screen, true);
        return;
    }
    // The flag is set only after unpacking succeeds, so an archive found without it still has to
    // be unpacked. That needs no connection, hence its place before the reachability test.
    if (std::filesystem::exists(PackageUnpacker::archivePath(package.kind))) {
        unzipFileWithType(type);
        return;
    }
    auto& reachability = ReachabilityMonitor::shared();
    if (!reachability.isReachable()) {
        showTip("当前无网络连接，请检查设置");
        return;
    }
    if (reachability.isReachableViaWiFi()) {
        startDownload(type);
        return;
    }
    // Reachable but not over Wi-Fi: the user is asked before mobile data is spent. The page is
    // held weakly, so an answer given after it has gone starts nothing.
    BlockAlert::showWithTitle(
        "未连接到wifi网络，是否使用流量下载", "", "取消", {"确认下载"},
        weakCallback(weak_from_this(), [this, type](ui::AlertView& alert, int buttonIndex) {
            if (buttonIndex != alert.cancelButtonIndex()) {
                startDownload(type);
            }
        }));
}

void MainPageController::startDownloadDict() {
    startDownload(1);
}

void MainPageController::startDownloadGrammar() {
    startDownload(0);
}

void MainPageController::startDownload(int type) {
    auto download = std::make_shared<Download>();
    download->type = type;
    // The overlay is created now but not attached. It travels with the download, so the progress
    // report that shows it and the end that removes it work on the same view.
    download->overlay = unzipView(type);
    auto popUp = DownloadView::initWithTitle(packageOfType(type).popUpTitle);
    popUp->showInView(navigationController()->view());
    download->popUp = popUp;
    // Empty resume data starts the package from its beginning; the block below passes the data
    // that downloadFailed stored in the pop-up.
    popUp->setTask(launchDownload(download, {}));
    // The pop-up holds this block: it reaches the download, not the pop-up itself.
    popUp->setResumeDownload(weakCallback(weak_from_this(), [this, download](const Data& resumeData) {
        return launchDownload(download, resumeData);
    }));
}

std::shared_ptr<HttpTask> MainPageController::launchDownload(const std::shared_ptr<Download>& download,
                                                             const Data& resumeData) {
    const PackageEntry& package = packageOfType(download->type);
    // Kept alive: a package whose download has begun is unpacked and recorded even when the
    // user has left the page, and its alerts still show.
    const auto kept = requests().keepingScreen();
    // The callbacks must be built before the downloader returns the task they belong to. They
    // share this holder, which is filled by the assignment below, and can then compare their task
    // with the current one.
    auto task = std::make_shared<std::shared_ptr<HttpTask>>();
    const auto isCurrent = [download, task] { return download->currentTask == *task; };
    *task = CDNDownloader::downloadGrammarOrDictWithUrlStr_type_resumeData_progress_success_failure(
        ServerSettings::contentUrl(package.path), package.downloaderType, resumeData,
        kept.callback([this, download, isCurrent](const DownloadProgress& progress) {
            if (isCurrent()) {
                downloadProgressed(*download, progress);
            }
        }),
        kept.callback([this, download, isCurrent](const std::string&) {
            // Success here means fetched and unpacked, which is why it goes straight to
            // unpackEnded. A package that arrives but cannot be unpacked comes through the failure
            // callback instead.
            if (isCurrent()) {
                unpackEnded(download->type, download->overlay, true);
            }
        }),
        kept.callback([this, download, isCurrent](const HttpError& error) {
            if (isCurrent()) {
                downloadFailed(*download, error);
            }
        }));
    // From here on the reports of the previous task no longer match and are dropped, so a late
    // error from a paused task cannot disturb the resumed one.
    download->currentTask = *task;
    return *task;
}

void MainPageController::downloadProgressed(const Download& download, const DownloadProgress& progress) {
    const auto popUp = download.popUp.lock();
    if (popUp) {
        popUp->setProgressWithCurrentByte_withTotalByte(progress.completedUnitCount, progress.totalUnitCount);
    }
    // The total is tested first, since an unknown size of 0 would otherwise be a divisor. 99 of
    // 100 stays below 1, and 100 of 100 reaches it. All bytes being there means that unpacking
    // comes next, so the pop-up gives way to the overlay.
    if (progress.totalUnitCount > 0 && progress.completedUnitCount / progress.totalUnitCount >= 1) {
        if (popUp) {
            popUp->dismiss();
        }
        // Full progress may be reported more than once; an overlay that already has a superview is
        // not presented again, nor is its alert repeated.
        if (!download.overlay->superview()) {
            showUnzipView_type(download.overlay, download.type);
        }
    }
}

void MainPageController::downloadFailed(const Download& download, const HttpError& error) {
    // The download itself succeeded here and only the unpacking failed, so there is nothing to
    // resume: the overlay is taken away and the entry enabled.
    if (error.domain == NetworkServiceBooks::kUnpackErrorDomain &&
        error.code == NetworkServiceBooks::kUnpackErrorCode) {
        unpackEnded(download.type, download.overlay, false);
        return;
    }
    // A cancelled task brings no tip, but it still goes on to store its resume data below.
    if (error.code != kHttpErrorCancelled) {
        showTip("下载中断，请点击继续重试");
    }
    if (const auto popUp = download.popUp.lock()) {
        // With this data and the button marked as selected, the pop-up can continue through its
        // resume block, which calls launchDownload again.
        popUp->setResumeData(error.resumeData);
        popUp->btnPlay()->setSelected(true);
    }
}

void MainPageController::unzipFileWithType(int type) {
    followUnpack(type, unzipView(type), false);
}

void MainPageController::followUnpack(int type, const std::shared_ptr<ui::View>& overlay,
                                      bool alreadyRunning) {
    // Following an unpack started elsewhere shows the overlay without the alert.
    presentOverlay(overlay, type, !alreadyRunning && type == 1);
    // Held strongly until the unpacker reports, so the flag is recorded even if the user leaves
    // the page meanwhile.
    const auto self = sharedAs<MainPageController>();
    auto done = [self, type, overlay](bool unpacked) { self->unpackEnded(type, overlay, unpacked); };
    auto& unpacker = *PackageUnpacker::shared();
    // Joining is tried only when an unpack was seen running. If follow returns false there was
    // none left to join, and unpack is called just as for a fresh start.
    if (!alreadyRunning || !unpacker.follow(packageOfType(type).kind, done)) {
        unpacker.unpack(packageOfType(type).kind, done);
    }
}

void MainPageController::unpackEnded(int type, const std::shared_ptr<ui::View>& overlay, bool unpacked) {
    // The flag is written before the entry is enabled, so the next tap already opens the package.
    // After a failure it stays unset, and the next tap goes through openOrFetch's checks again.
    if (unpacked) {
        auto& defaults = UserDefaults::standardUserDefaults();
        defaults.setBool(packageOfType(type).flagKey, true);
        defaults.synchronize();
    }
    dismissUnzipView_type(overlay, type);
    if (!unpacked) {
        showTip("解压失败");
    }
}

std::shared_ptr<ui::View> MainPageController::unzipView(int type) {
    const double side = overlaySide();
    const auto& entry = entryOfType(type);
    // The same offset and side as the icon in layoutView, so the overlay lies exactly over it;
    // half the side as corner radius makes it a circle. The view is only built here and attached
    // by presentOverlay.
    auto overlay = ui::View::create(
        {(entry->bounds().size.width - side) / 2, screenSize().height * 25 / 1024, side, side});
    overlay->layer().setCornerRadius(side / 2);
    overlay->setBackgroundColor(ui::Color::blackColor().colorWithAlphaComponent(0.5));
    return overlay;
}

void MainPageController::showUnzipView_type(const std::shared_ptr<ui::View>& overlay, int type) {
    // Only the dictionary announces with an alert that unpacking may take minutes; grammar shows
    // just the overlay.
    presentOverlay(overlay, type, type == 1);
}

void MainPageController::presentOverlay(const std::shared_ptr<ui::View>& overlay, int type, bool withAlert) {
    if (withAlert) {
        UIAlertViewBlocks::
            showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
                localizedString("正在解压数据，这可能需要几分钟，请稍候"), "", "确定", {}, nullptr, nullptr);
    }
    // The label is added at each presentation, so an overlay should be presented once and a new
    // one taken from unzipView the next time.
    const double side = overlay->bounds().size.width;
    overlay->addSubview(
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
            {0, 0, side, side}, ui::Color::clearColor(), ui::Color::whiteColor(),
            ui::Font::systemFontOfSize(screenSize().height >= 1024 ? 18 : 15), ui::TextAlignment::Center,
            "解压中..."));
    const auto& entry = entryOfType(type);
    // Blocks a second tap while the package is being unpacked, and tells viewDidAppear that this
    // entry is already followed. dismissUnzipView_type must run at the end, or the entry stays
    // dead.
    entry->setEnabled(false);
    entry->addSubview(overlay);
}

void MainPageController::dismissUnzipView_type(const std::shared_ptr<ui::View>& overlay, int type) {
    // Also reached for an overlay that was never attached, when a download ends without having
    // reported full progress; there is then no superview to leave, and the entry was enabled all
    // along.
    overlay->removeFromSuperview();
    entryOfType(type)->setEnabled(true);
}

void MainPageController::courseCategorySelectWithTag(ui::Control& button) {
    auto catalogue = std::make_shared<V3_BookOnlineController>();
    // The button's tag, 0 to 2 from left to right, is passed on as the category the catalogue
    // opens with.
    catalogue->setCurSelectCategoryBook(button.tag());
    navigationController()->pushViewController_animated(catalogue, true);
}

void MainPageController::gotoPersonalView() {
    navigationController()->pushViewController_animated(std::make_shared<PersonalController>(), true);
}

void MainPageController::gotoMessageView() {
    // Messaging needs an account, so a signed-out user is sent to the login screen and the message
    // screen is not pushed.
    if (!UtilLoginMethod::userIsLogined()) {
        gotoLoginView();
        return;
    }
    navigationController()->pushViewController_animated(std::make_shared<MessageController>(), true);
}

void MainPageController::pushBookStoreMainAction() {
    // The same shelf as the textbook entry opens, but without animation.
    navigationController()->pushViewController_animated(std::make_shared<V3_BookShelfController>(), false);
}

void MainPageController::showTip(const std::string& text) {
    // Download and unpack callbacks keep the page alive after it has left its navigation stack, so
    // there may be no navigation controller here; a null view is then passed on.
    const auto navigation = navigationController();
    HudTessal::showErrorHUDAddedToView_errorStr_animated_showTime(navigation ? navigation->view() : nullptr,
                                                                  text, true, 2.0);
}

}  // namespace parlivo
