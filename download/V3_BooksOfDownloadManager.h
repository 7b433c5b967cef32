#pragma once

#include <memory>
#include <mutex>

namespace parlivo {

// The whole-book download manager. The application pauses every book download when it leaves
// the foreground or loses the network, and checks the network to resume them when it comes
// back. The transfers themselves come with the download engine; until then there is never a
// running book download, so pausing settles only the mobile-data prompt flag.
class V3_BooksOfDownloadManager {
  public:
    static std::shared_ptr<V3_BooksOfDownloadManager> shareManagerOfDownloadBook();

    // true: resuming on mobile data asks the user first.
    bool isShowTipsOfUseWWan() const;
    void setIsShowTipsOfUseWWan(bool show);

    void pauseAllDownloadTask();
    // On Wi-Fi resumes without asking (the next resume on mobile data will ask); on mobile
    // data resumes, asking first while the flag is on; with no network does nothing.
    void checkOnlineStateToResume();

  private:
    V3_BooksOfDownloadManager() = default;

    mutable std::mutex mutex_;
    bool isShowTipsOfUseWWan_ = false;
};

}  // namespace parlivo
