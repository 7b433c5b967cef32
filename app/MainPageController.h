#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "api/ModelSlide.h"
#include "app/MyAdView.h"
#include "foundation/BaseViewController.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Control.h"

namespace parlivo {

// The study home, root of the first tab; its title comes from the tab bar. The advert
// carousel, the entries "电子课本", "语法库" and "词典", and the course buttons that open the
// catalogue on one category.
//
// The grammar library and the dictionary are packages fetched and unpacked on first use:
// download pop-up, then the overlay "解压中..." over the entry until the package is in place;
// a user-defaults flag then opens the screen directly. The flag is set only after a successful
// unpack. Any unpack failure removes the overlay, shows "解压失败" and leaves the archive
// deleted, so the next tap downloads again. Unpacks belong to PackageUnpacker: a page built
// by a tab reset follows one that is still running instead of starting another.
class MainPageController : public BaseViewController, public MyAdViewDelegate {
  public:
    // Entry tags; the unpack types are 1 for the dictionary and 0 for the grammar library.
    static constexpr int kBookShelfTag = 0;
    static constexpr int kGrammarTag = 1;
    static constexpr int kDictTag = 2;
    static constexpr const char* kDictDownloadedKey = "DictDownloaded";
    static constexpr const char* kGrammarDownloadedKey = "GrammarDownloaded";

    MainPageController();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void layoutView();
    void requestSlideListUrl();
    void resetAdvertiseDataResources();
    void myAdViewTappedAtIndex(std::int64_t index) override;
    void gateWaySelectWithTag(ui::Control& entry);
    void startDownloadDict();
    void startDownloadGrammar();
    void unzipFileWithType(int type);
    // A new overlay over that entry's icon, not yet shown.
    std::shared_ptr<ui::View> unzipView(int type);
    void showUnzipView_type(const std::shared_ptr<ui::View>& overlay, int type);
    void dismissUnzipView_type(const std::shared_ptr<ui::View>& overlay, int type);
    void courseCategorySelectWithTag(ui::Control& button);
    void gotoPersonalView();
    void gotoMessageView();
    void pushBookStoreMainAction();

    const std::shared_ptr<MyAdView>& adView() const { return adView_; }
    const std::vector<std::shared_ptr<ModelSlide>>& arraySlide() const { return arraySlide_; }
    const std::shared_ptr<ui::Control>& dictControl() const { return dictControl_; }
    const std::shared_ptr<ui::Control>& grammarControl() const { return grammarControl_; }

  private:
    struct Download;

    const std::shared_ptr<ui::Control>& entryOfType(int type) const;
    void openOrFetch(int type);
    void startDownload(int type);
    std::shared_ptr<HttpTask> launchDownload(const std::shared_ptr<Download>& download,
                                             const Data& resumeData);
    void downloadProgressed(const Download& download, const DownloadProgress& progress);
    void downloadFailed(const Download& download, const HttpError& error);
    // Follows the package's unpack to its end: the flag and the entry on success, the failure
    // tip otherwise.
    void followUnpack(int type, const std::shared_ptr<ui::View>& overlay, bool alreadyRunning);
    void presentOverlay(const std::shared_ptr<ui::View>& overlay, int type, bool withAlert);
    void unpackEnded(int type, const std::shared_ptr<ui::View>& overlay, bool unpacked);
    void showTip(const std::string& text);

    std::shared_ptr<MyAdView> adView_;
    std::vector<std::shared_ptr<ModelSlide>> arraySlide_;
    std::shared_ptr<ui::Control> dictControl_;
    std::shared_ptr<ui::Control> grammarControl_;
};

}  // namespace parlivo
