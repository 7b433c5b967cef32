#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "books/BookDetailViewDelegate.h"
#include "download/store/RecordOfModelKindsDownload.h"
#include "download/views/DownloadProgressView.h"
#include "foundation/BaseView.h"
#include "library/ModelBookInfoDetail.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

namespace parlivo {

// The book detail panel: the cover with a download ring over it, the name and publisher, and
// one button that downloads ("下载"), shows a download under way ("下载中", disabled) or opens
// the book ("学习"). Every redraw (setNeedsDisplay) rebuilds it from the model and the book's
// download row; only the button survives, with its first frame. Changes of the button and the
// ring take effect on the main queue, after the call has returned, and not once the panel is gone.
class BookInfoView2 : public BaseView, public DownloadProgressViewDelegate {
  public:
    // The button states.
    enum : std::uint64_t { StateStudy = 0, StateDownloading = 1, StateDownload = 2 };

    explicit BookInfoView2(const ui::Rect& frame = {});
    std::string kindName() const override { return "BookInfoView2"; }

    std::weak_ptr<BookDetailViewDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<BookDetailViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ModelBookInfoDetail>& model() const { return model_; }
    // The owner asks for a redraw afterwards.
    void setModel(std::shared_ptr<ModelBookInfoDetail> model) { model_ = std::move(model); }
    const std::shared_ptr<RecordOfModelKindsDownload>& record() const { return record_; }

    std::uint64_t stateOfUserBook() const { return stateOfUserBook_; }
    // Any state but 0, 1 and 2 changes nothing on screen.
    void setStateOfUserBook(std::uint64_t state);

    const std::shared_ptr<DownloadProgressView>& progressOfDownloadView() const {
        return progressOfDownloadView_;
    }
    const std::shared_ptr<ui::ScrollView>& scrollerView() const { return scrollerView_; }
    const std::shared_ptr<ui::View>& infoView() const { return infoView_; }
    const std::shared_ptr<ui::Button>& btnDownload() const { return btnDownload_; }

    void drawRect(ui::GraphicsContext& context, const ui::Rect& rect) override;

    // Puts the ring over the cover.
    void layoutPorgressView();
    void hideProgressView();
    // With a report: keeps its counts in the row (in memory) and shows them; without: 0.01.
    void resetPorgressView(const std::optional<DownloadProgress>& progress);
    // complete / total when both are non-zero, else 0.01.
    void resetTheDownloadTaskOfProgressWithTotal_complete(std::int64_t total, std::int64_t complete);

    // The ring's taps.
    void downloadTaskWithStart() override;
    void downloadTaskWithDuring() override;
    void downloadTaskWithResume() override;
    void downloadTaskWithPause() override;
    void downloadTaskWithFailed() override;

  private:
    void drawInfoView();
    // The button: study in state 0, download in state 2, nothing while downloading.
    void stateOfUserBookAction();
    void studyAction();
    void downLoadAction();
    void restyle(std::uint64_t state);
    void pauseWithLastCounts();

    std::weak_ptr<BookDetailViewDelegate> delegate_;
    std::shared_ptr<ModelBookInfoDetail> model_;
    std::shared_ptr<RecordOfModelKindsDownload> record_;
    std::uint64_t stateOfUserBook_ = StateStudy;
    std::shared_ptr<DownloadProgressView> progressOfDownloadView_;
    std::shared_ptr<ui::ScrollView> scrollerView_;
    std::shared_ptr<ui::View> infoView_;
    std::shared_ptr<ui::ImageView> cover_;
    std::shared_ptr<ui::Button> btnDownload_;
};

}  // namespace parlivo
