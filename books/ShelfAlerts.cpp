/*
 * Shows the bookshelf's alerts and its removal sheet. The alerts report through callbacks passed
 * in, the sheet through its delegate.
 */
#include "books/ShelfAlerts.h"

#include "foundation/views/UIAlertViewBlocks.h"
#include "platform/core/Localization.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ViewController.h"

namespace parlivo::shelfalerts {

void showNotYetDownloaded() {
    UIAlertViewBlocks::showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
        "该书还未下载好", "", std::nullopt, {"确定"}, {}, {});
}

void offerDownloadAgain(std::function<void()> goDownload) {
    // The handler ignores the button index because there is only one button besides cancel.
    // Cancelling runs nothing.
    UIAlertViewBlocks::showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
        "该书已被其他用户删除，请重新下载", "", "取消", {"前往下载"},
        [goDownload = std::move(goDownload)](int) { goDownload(); }, {});
}

void showRemovalSheet(ui::ViewController& screen, std::shared_ptr<ui::ActionSheetDelegate> delegate) {
    auto sheet = ui::ActionSheet::create("", std::move(delegate), std::nullopt, std::nullopt,
                                         {kRemoveFromShelf, kDeleteAndRemove});
    sheet->addButtonWithTitle("取消");
    // The two removal titles take indexes 0 and 1, so the button added after them is 2. Another
    // title in the list would shift this number.
    sheet->setCancelButtonIndex(2);
    // Lets a delegate that serves several sheets recognize this one.
    sheet->setTag(kRemoveSheetTag);
    sheet->showInView(screen.view());
}

void confirmRemoval(const std::string& message, std::function<void()> confirmed) {
    // The message is translated here, so callers pass the untranslated key.
    UIAlertViewBlocks::showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
        "", localizedString(message), localizedString("取消"), {"确定"},
        [confirmed = std::move(confirmed)](int) { confirmed(); }, {});
}

}  // namespace parlivo::shelfalerts
