/*
 * Decides whether a tap on a study page may act, from the state of the view model it is given. The
 * login check comes first, so a signed-out reader on a restricted page sees the alert and no
 * download is asked for. The class keeps no state and reads the download rows afresh on each
 * check.
 */
#include "study/BookStudyGate.h"

#include <algorithm>

#include "foundation/AppServices.h"
#include "library/ModelBookRecordOfDownloadUnit.h"
#include "platform/core/NotificationCenter.h"
#include "platform/widgets/BlockAlert.h"
#include "study/BookStudyNotifications.h"
#include "study/BookStudyViewModel.h"

namespace parlivo {

void BookStudyGate::showLoginAlert() {
    BlockAlert::showWithTitle("无法验证用户信息",
                              "为了确保您体验数字课本中的口语评测及学习记录功能，请您注册登录后继续使用。",
                              "取消", {"去登录"}, [](ui::AlertView& alert, int buttonIndex) {
                                  if (buttonIndex == alert.cancelButtonIndex()) {
                                      return;
                                  }
                                  AppServices::showNewLoginScreen();
                              });
}

bool BookStudyGate::moduleNeedsDownload(const BookStudyViewModel& viewModel) {
    // No current unit, a list that is not an array, or a unit absent from it all mean nothing to
    // download.
    const auto& unit = viewModel.currentModuleUnit();
    const Value& downloadable = viewModel.arrDownloadableModules();
    if (!unit || !downloadable.is_array() ||
        std::none_of(downloadable.begin(), downloadable.end(), [&](const Value& name) {
            return name.is_string() && name.get<std::string>() == *unit;
        })) {
        return false;
    }
    // The rows are looked up by the shelf id, not by the book code used for files.
    return ModelBookRecordOfDownloadUnit::selectByPropertyMaps(
               {{"bookId", viewModel.bookId()}, {"moduleName", *unit}})
        .empty();
}

bool BookStudyGate::tapPasses(const BookStudyViewModel& viewModel) {
    if (viewModel.needLoginIn()) {
        showLoginAlert();
        return false;
    }
    if (moduleNeedsDownload(viewModel)) {
        NotificationCenter::defaultCenter().post(kNotifNeedDownloadModule);
        return false;
    }
    return true;
}

}  // namespace parlivo
