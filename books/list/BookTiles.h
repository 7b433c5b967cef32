#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "library/ModelBookInfoOfOnline.h"
#include "library/UserBookShelfOnLocal.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace parlivo {

class DownloadProgressView;

// The views of the book grids' cells, shared by the catalogue and bookshelf cells of both
// generations. Each `draw…` replaces what an earlier call drew on the cell, so a reused cell
// keeps nothing of its earlier book; a tap on the covering control runs `tapped`.
struct BookTile {
    std::shared_ptr<ui::Control> ctrl;
    std::shared_ptr<ui::ImageView> bookImgV;
    std::shared_ptr<ui::Label> booksNameLal;
    std::shared_ptr<ui::ImageView> stateImgV;

    // A catalogue cover in a framed area, its name in a strip over the cover's lower edge.
    void drawOnline(ui::CollectionViewCell& cell, std::function<void()> tapped);
    void showOnline(const ModelBookInfoOfOnline& book) const;
    // The tile after the shelf's last book.
    void drawAdd(ui::CollectionViewCell& cell, std::function<void()> tapped);
    // A shelf book: the cover, the missing-package badge over its corner, the name below.
    void drawShelf(ui::CollectionViewCell& cell, std::function<void()> tapped);
    // The cover, the name ("暂无书本名称" when blank) and the badge when `missing`.
    void showShelf(const UserBookShelfOnLocal& item, bool missing) const;

  private:
    void replaceControl(ui::CollectionViewCell& cell, std::function<void()> tapped);
};

// The download button of a shelf cell: a square three quarters of the cell wide, centred on
// the cover.
ui::Rect shelfProgressFrame(const ui::CollectionViewCell& cell);
// Shows the button for the states of a download under way, takes it away once done; other
// states leave it as it is.
void showShelfProgressForState(DownloadProgressView& view, std::uint64_t state);

}  // namespace parlivo
