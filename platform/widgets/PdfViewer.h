#pragma once

#include <cstddef>
#include <memory>

#include "platform/pdf/PdfDocument.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// The platform's screen showing a PDF document one page at a time: a page area and, under it,
// which page of how many is on show ("1 / 3"). A swipe to the left shows the next page, to the
// right the previous one; the first and the last page stay put.
class PdfViewer : public ui::ViewController {
  public:
    // A screen of kind V on the document; none without a document.
    template <class V = PdfViewer>
    static std::shared_ptr<V> viewerWithDocument(std::shared_ptr<PdfDocument> document) {
        return document ? std::make_shared<V>(std::move(document)) : nullptr;
    }
    // Use viewerWithDocument: the document must be there.
    explicit PdfViewer(std::shared_ptr<PdfDocument> document) : document_(std::move(document)) {}

    void viewDidLoad() override;

    const std::shared_ptr<PdfDocument>& document() const { return document_; }
    // From 0.
    std::size_t currentPageIndex() const { return currentPage_; }
    void goToNextPage();
    void goToPreviousPage();
    const std::shared_ptr<ui::Label>& pageLabel() const { return pageLabel_; }

  private:
    void showPage(std::size_t index);

    const std::shared_ptr<PdfDocument> document_;
    std::size_t currentPage_ = 0;
    std::shared_ptr<ui::View> pageView_;
    std::shared_ptr<ui::Label> pageLabel_;
};

}  // namespace parlivo
