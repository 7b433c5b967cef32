/*
 * Builds the study screen and ties its work to the screen's life cycle. Loading makes the view
 * model, page browser and tab bar and goes to the stored page. Each appearance fills the
 * navigation bar, registers the notification table and asks for the module names; disappearing
 * takes the first two back and ends sounds and the text pop-up. The book ids must be set before
 * the view loads, because the model and the download session are built from them there.
 */
#include "study/BookStudyController.h"

#include "api/NetworkServiceBooks.h"
#include "foundation/ConfigGlobal.h"
#include "library/ModelBookStoreUser.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/core/Clock.h"
#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "platform/widgets/PopupMenu.h"
#include "study/BookStudyNotifications.h"

namespace parlivo {

// The page notifications the screen acts on while it is visible. The pop-ups, the players and
// the in-screen module download add their handlers here.
const std::vector<BookStudyController::Observed>& BookStudyController::observedNotifications() {
    // Built once, on the first call. startObserving registers each row, so a new page event needs
    // a row here and a handler of the same signature.
    static const std::vector<Observed> table{
        {kNotifHidePopView, &BookStudyController::hidePopView},
        {kNotifNeedDownloadModule, &BookStudyController::needDownloadModuleNotified},
        {kNotifDownloadModulePause, &BookStudyController::downloadModulePauseNotified},
        {kNotifPlayWord, &BookStudyController::playWord},
        {kNotifPlayGramar, &BookStudyController::playGramar},
        {kNotifPlayTranslate, &BookStudyController::playTranslate},
        {kNotifPlayListenword, &BookStudyController::playListenWord},
        {kNotifPlayWordListenword, &BookStudyController::playWordListen},
        {kNotifPlayAudio, &BookStudyController::playAudio},
        {kNotifPlayShowtext, &BookStudyController::playShowText},
        {kNotifPlayVideo, &BookStudyController::playVideo},
        {kNotifTeachGuide, &BookStudyController::gotoTeachGuide},
        {kNotifVoiceEval, &BookStudyController::gotoVoiceEval},
    };
    return table;
}

void BookStudyController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStanderBackButton();
    view()->setBackgroundColor(ui::Color::whiteColor());
    // Comes before layoutView, which hands the model to the browser and reads the grade from it.
    viewModel_ = std::make_shared<BookStudyViewModel>(bookId_, bookEid_);
    moduleDownload_ = std::make_shared<ModuleDownloadSession>(bookEid_);
    // Only the time is passed on opening; the page follows when the screen is popped.
    UtilBooksOnLocal::updateBookStoreUserInfoOfStateReadWithBookId_lastReadTime(bookId_,
                                                                                Clock::currentTime());
    tapGesture_ = std::make_shared<ui::TapGestureRecognizer>();
    tapGesture_->addTarget(weak_from_this(),
                           [this](ui::GestureRecognizer& recognizer) { tapRecognizer(recognizer); });
    tapGesture_->setDelegate(std::static_pointer_cast<BookStudyController>(shared_from_this()));
    view()->addGestureRecognizer(tapGesture_);
    layoutView();
}

void BookStudyController::layoutView() {
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    const double W = screen.width;
    const double H = screen.height;
    const double top = H >= 1024 ? 0 : (H > 480 ? 20 : 0);
    // At 768 by 1024 the browser is 896 high and ends where the tab bar starts. At a height of
    // 568, top is 20: the browser covers 20 to 448.5 and the bar starts at 468.5, so the same gap
    // stays below.
    browerView_ = ImageBrowerView::create({0, top, W, H - H * 64 / 1024 - 64 - 2 * top}, viewModel_, 0);
    // Set after creation: the first page is not reported.
    const auto self = std::static_pointer_cast<BookStudyController>(shared_from_this());
    browerView_->setImageBrowerViewDelegate(self);
    view()->addSubview(browerView_);
    indexBrower_ = 0;
    tabbarType_ = 0;

    bookTabbar_ = ui::make<BookStudyTabBarView>(ui::Rect{0, H - 64 - H * 64 / 1024, W, H * 64 / 1024});
    const std::string grade = viewModel_->modelXml()->gradeid();
    // Grades 1l and 3l get type 0; any other value, also an empty one, gets 1.
    bookTabbar_->setType(grade == "1l" || grade == "3l" ? 0 : 1);
    bookTabbar_->setDelegate(self);
    view()->addSubview(bookTabbar_);
    bookTabbar_->layoutView();
    openAtLastReadPage();
}

void BookStudyController::openAtLastReadPage() {
    const auto rows = ModelBookStoreUser::selectByPropertyMaps(
        {{"userId", ConfigGlobal::loginUserId()}, {"bookId", bookId_}});
    if (!rows.empty()) {
        // With several rows the last one counts; with none the browser stays at index 0, which it
        // was made with.
        browerView_->displayPageCurIndex(rows.back()->lastReadPage());
    }
}

void BookStudyController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    setUpNavbarItems();
    startObserving();
    // Asked on each appearance, so a return from another screen renews the list.
    loadDownableModuleUnitsName();
}

void BookStudyController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    showPageGuide();
}

void BookStudyController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Ends first, so that no page notification can open a pop-up or start a sound during the
    // clean-up below.
    stopObserving();
    clearNavbarItems();
    stopPlayAudio();
    stopPlayListenWord();
    dismissPopTextView();
}

bool BookStudyController::willBePoppedAnimated(bool animated) {
    backActionGotoStore();
    return animated;
}

void BookStudyController::backActionGotoStore() {
    // The model is made in viewDidLoad; a screen popped before its view loaded has no page to
    // store.
    if (!viewModel_) {
        return;
    }
    UtilBooksOnLocal::updateBookStoreUserInfoOfStateReadWithBookId_lastReadPage_lastReadTime(
        bookId_, viewModel_->lastReadPage(), Clock::currentTime());
}

void BookStudyController::startObserving() {
    auto& center = NotificationCenter::defaultCenter();
    // Clears earlier registrations, so that starting twice in a row does not make a handler run
    // twice for one notification.
    stopObserving();
    for (const auto& [name, handler] : observedNotifications()) {
        center.addObserver(
            weak_from_this(), name, nullptr,
            [this, handler = handler](const Notification& notification) { (this->*handler)(notification); });
    }
}

void BookStudyController::stopObserving() {
    // The centre knows an observer by the address of the object its weak pointer holds.
    NotificationCenter::defaultCenter().removeObserver(static_cast<const ui::Responder*>(this));
}

void BookStudyController::loadDownableModuleUnitsName() {
    requests().send(NetworkServiceBooks::requestBookGetDownloadableModuleUnitBookEid_success_failure,
                    bookEid_, whenReceived([this](const std::vector<std::string>& names) {
                        // The model changes when the names arrive, not when the request is sent.
                        viewModel_->setArrDownloadableModules(Value(names));
                    }));
}

void BookStudyController::hidePopView(const Notification& notification) {
    (void)notification;
    dismissPopTranslateAndGramarAndWord();
    PopupMenu::dismissMenu();
}

}  // namespace parlivo
