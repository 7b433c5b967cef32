#pragma once

namespace parlivo {

class BookStudyViewModel;

// The two checks a tap on a study page passes before it acts, shared by the study screen and
// its page layers.
class BookStudyGate {
  public:
    // The alert asking a signed-out reader to sign in; "去登录" lays the login screen over the
    // window, "取消" does nothing.
    static void showLoginAlert();
    // Whether the page's module unit is one the server delivers separately and it has no
    // download row on the device yet.
    static bool moduleNeedsDownload(const BookStudyViewModel& viewModel);
    // The login gate, then the download check (which posts "notif_need_download_module").
    // Answers whether the tap may go on.
    static bool tapPasses(const BookStudyViewModel& viewModel);
};

}  // namespace parlivo
