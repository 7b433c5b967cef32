#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "download/engine/ModuleDownloadSession.h"
#include "download/views/PopDownloadProgressView.h"
#include "foundation/BaseViewController.h"
#include "platform/core/Data.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "study/AudioPlayerView.h"
#include "study/BookStudyTabBarView.h"
#include "study/BookStudyViewModel.h"
#include "study/ImageBrowerView.h"
#include "study/PopGramarView.h"
#include "study/PopTextView.h"
#include "study/PopTranslateAndGramarView.h"
#include "study/PopWordView.h"
#include "study/SelectModuleView.h"

namespace parlivo {

struct HttpError;

// The study screen of a book on the device: the page browser above the study tab bar, the
// page field, the page count and the table of contents in the navigation bar, the first-use
// guides, page jumps, taps on the page, the study modes and the reading position stored on the
// shelf row when the screen is popped. While the screen is visible it observes the page
// notifications (one table of name → handler); while covered it observes none.
//
// Sources by concern: BookStudyController.cpp (set-up, appearing, leaving, the observed
// notifications), BookStudyControllerPages.cpp (navigation-bar items, page jumps, the table of
// contents, the guides), BookStudyControllerTaps.cpp (taps on the page, the tab modes),
// BookStudyControllerModuleDownload.cpp (a missing module downloaded in place by its
// ModuleDownloadSession, with its pop-up), BookStudyControllerPopups.cpp (the pop-ups the page
// events show), BookStudyControllerSounds.cpp (the sounds they play),
// BookStudyControllerScreens.cpp (the screens they open: video, teaching guide, voice
// evaluation).
class BookStudyController : public BaseViewController,
                            public PopDownloadProgressViewDelegate,
                            public ImageBrowerViewDelegate,
                            public BookStudyTabBarViewDelegate,
                            public SelectModuleViewDelegate,
                            public ui::TextFieldDelegate,
                            public ui::GestureRecognizerDelegate {
  public:
    // The view lies below the navigation bar.
    BookStudyController() { setEdgesForExtendedLayout(ui::RectEdgeNone); }

    const std::string& bookId() const { return bookId_; }
    void setBookId(std::string bookId) { bookId_ = std::move(bookId); }
    const std::string& bookEid() const { return bookEid_; }
    void setBookEid(std::string bookEid) { bookEid_ = std::move(bookEid); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Called by the navigation controller right before it pops this screen: stores the
    // position last shown and the time on the login user's shelf row of the book.
    virtual void backActionGotoStore();
    // The reading state is stored before the stack pops the screen.
    bool willBePoppedAnimated(bool animated) override;

    void browerViewSelectedAtIndex(std::int32_t position) override;
    void selectTabbarType(int type) override;
    void selectModuleViewAtPageIndex(std::int32_t pageIndex) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;
    bool textFieldShouldEndEditing(ui::TextField& textField) override;
    // Taps on the tab bar never reach the tap handling: the recogniser is given the view hit,
    // so the answer is whether that view lies in the tab bar.
    bool gestureRecognizer_shouldReceiveTouchInView(ui::GestureRecognizer& recognizer,
                                                    ui::View& view) override;

    // The progress pop-up's buttons.
    void downLoadTaskPause() override;
    void restartDownLoadTask() override;
    void confirmDownLoadTaskCancel() override;

  private:
    using Handler = void (BookStudyController::*)(const Notification&);
    struct Observed {
        const char* name;
        Handler handler;
    };
    static const std::vector<Observed>& observedNotifications();

    // ---- Set-up, appearing, leaving (BookStudyController.cpp) ---------------------------
    void layoutView();
    void openAtLastReadPage();
    void startObserving();
    void stopObserving();
    void loadDownableModuleUnitsName();
    void hidePopView(const Notification& notification);

    // ---- Pages (BookStudyControllerPages.cpp) -------------------------------------------
    void setUpNavbarItems();
    void clearNavbarItems();
    // The highest page number (the back cover's).
    std::int64_t lastPageNumber() const;
    bool isValidPageNumber(std::int64_t page) const;
    void jumpToPageNumber(std::int32_t page);
    void btnSelectModuleAction();
    void showSelectModuleView();
    void dismissSelectModuleView();
    void showPageGuide();
    void showMenuGuideIfDue();
    // Removes the tapped overlay and adds the next one by its tag.
    void changeGuideImage(const std::shared_ptr<ui::View>& overlay);
    void addGuideOverlay(const std::shared_ptr<ui::Control>& overlay);
    std::shared_ptr<ui::Control> guideButton(int tag, const std::string& imageName);
    std::shared_ptr<ui::Control> guideCover(int tag, const std::string& imageName,
                                            const ui::Rect& imageFrame);

    // ---- Taps and modes (BookStudyControllerTaps.cpp) -----------------------------------
    void tapRecognizer(const ui::GestureRecognizer& recognizer);

    // ---- In-screen module download (BookStudyControllerModuleDownload.cpp) ---------------
    void needDownloadModuleNotified(const Notification& notification);
    void downloadModulePauseNotified(const Notification& notification);
    void needDownloadModule();
    void confirmDownloadModuleUnitResource();
    void confirmDownLoadTaskResume();
    // The network question shared by a first start and a continue.
    void checkNetworkThen(bool setsFlag);
    void downLoadTaskResume();
    void unpackLeftoverPackage();
    void downloadModuleUnitResource();
    void downloadAddressFailed();
    void downloadResourceWithLocation_withResumeData_withModuleName(const std::string& location,
                                                                    const Data& resumeData,
                                                                    const std::string& moduleName);
    void downloadFailed(const HttpError& error, const std::string& failingUrl, const std::string& moduleName);
    void downLoadPauseAction();
    void downLoadTaskCancel();
    void downLoadTaskDelete();
    void clearResumeData(const std::string& moduleName);
    void saveDownloadRecord();
    void reloadCurrentPage();
    void setDownloadControlsEnabled(bool enabled);
    void layoutPorgressView();
    void resetPorgressViewWithCurrentByte_WithTotalByte(std::int32_t currentByte, std::int32_t totalByte);
    void hideProgressView();
    // ---- Pop-ups of the page events (BookStudyControllerPopups.cpp) ---------------------
    void playWord(const Notification& notification);
    void playGramar(const Notification& notification);
    void playTranslate(const Notification& notification);
    void showPopTranslateAndGramarWithRect_String(const ui::Rect& rect, const std::string& text);
    void showPopGramarWithRect_String(const ui::Rect& rect, const std::string& text);
    void dismissGramarView();
    void showPopWordView(const std::shared_ptr<ModelWordNode>& node);
    void dismissPopWordView();
    void dismissPopTranslateAndGramarAndWord();
    void playShowText(const Notification& notification);
    void showPopTextViewWithContentString(const std::string& text);
    void dismissPopTextView();

    // ---- Sounds of the page events (BookStudyControllerSounds.cpp) ----------------------
    void playListenWord(const Notification& notification);
    void playWordListen(const Notification& notification);
    void stopPlayListenWord();
    void playAudio(const Notification& notification);
    void stopPlayAudio();
    // Plays a copy of the file on the shared player, waiting for the copy.
    void playShortSound(const Notification& notification);
    // The file copied into the temporary folder under `name`, replacing an earlier copy; none
    // when it could not be copied.
    static std::optional<std::string> copyForPlaying(const std::string& source, const std::string& name);

    // ---- Screens of the page events (BookStudyControllerScreens.cpp) --------------------
    void playVideo(const Notification& notification);
    void gotoTeachGuide(const Notification& notification);
    void gotoVoiceEval(const Notification& notification);

    int tabbarType_ = 0;
    std::int32_t indexBrower_ = 0;
    std::string bookId_;
    std::string bookEid_;
    std::shared_ptr<BookStudyViewModel> viewModel_;
    std::shared_ptr<ImageBrowerView> browerView_;
    std::shared_ptr<BookStudyTabBarView> bookTabbar_;
    std::shared_ptr<ui::TextField> textFiledPage_;
    std::shared_ptr<ui::Label> lbTotalPages_;
    std::shared_ptr<ui::Button> btnSelectModule_;
    std::shared_ptr<SelectModuleView> selectModuleView_;
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture_;

    bool isDownloadingModuleUnit_ = false;
    // Made with the view; a transfer still running when the screen goes is paused, keeping its
    // resume file, and its later callbacks find no screen.
    std::shared_ptr<ModuleDownloadSession> moduleDownload_;
    std::shared_ptr<PopDownloadProgressView> popDownloadView_;
    // A refused resume (code 2) restarts from its address once per start.
    bool restartedAfterRefusedResume_ = false;
    std::shared_ptr<PopWordView> popWordView_;
    std::shared_ptr<PopTextView> popTextView_;
    std::shared_ptr<AudioPlayerView> viewAudioPlayer_;
    std::shared_ptr<PopGramarView> popGramarView_;
    std::shared_ptr<PopTranslateAndGramarView> popTranslateGramarView_;
};

}  // namespace parlivo
