#pragma once

#include <functional>
#include <memory>
#include <string>

namespace parlivo {

namespace ui {
class ActionSheetDelegate;
class ViewController;
}  // namespace ui

// The questions and answers both generations of the bookshelf give alike.
namespace shelfalerts {

// The removal sheet's choices, and its tag.
inline constexpr const char* kRemoveFromShelf = "从书架中移除";
inline constexpr const char* kDeleteAndRemove = "删除本书并从书架中移除";
inline constexpr int kRemoveSheetTag = 501;

// A book whose download has not finished cannot be opened.
void showNotYetDownloaded();
// A book whose package is gone: "前往下载" runs `goDownload`.
void offerDownloadAgain(std::function<void()> goDownload);
// The sheet of the two removals and "取消", over the screen's view; its choice goes to
// `delegate`, which tells them apart by title.
void showRemovalSheet(ui::ViewController& screen, std::shared_ptr<ui::ActionSheetDelegate> delegate);
// Asks with `message` (localized); "确定" runs `confirmed`.
void confirmRemoval(const std::string& message, std::function<void()> confirmed);

}  // namespace shelfalerts
}  // namespace parlivo
