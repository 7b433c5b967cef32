#include "books/V3_BookOnlineView.h"

#include <algorithm>

#include "books/ShelfMetrics.h"
#include "books/V3_BookOnlineCell.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UICollectionViewCreation.h"
#include "foundation/views/UICollectionViewFlowLayoutCreation.h"
#include "foundation/views/UIColorHex.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

constexpr const char* kCell = "V3_BookOnlineCell";
constexpr const char* kHeaderView = "headerView";
constexpr int kFirstButtonTag = 1000;
constexpr std::uint32_t kSelectedBlue = 0x2185D5;

}  // namespace

V3_BookOnlineView::V3_BookOnlineView(const ui::Rect& frame) : View(frame) {}

void V3_BookOnlineView::setUp() {
    View::setUp();
    drawListView();
}

double V3_BookOnlineView::stripHeight() {
    return FormMetrics::isTablet() ? ui::Screen::mainWidth() * 11 / 128 : ui::Screen::mainWidth() * 44 / 320;
}

void V3_BookOnlineView::drawListView() {
    if (booksCollectView_) {
        booksCollectView_->removeFromSuperview();
    }
    const auto self = std::dynamic_pointer_cast<V3_BookOnlineView>(shared_from_this());
    const double h = stripHeight();
    booksCollectView_ = UICollectionViewCreation::
        createCollectionViewWithFrame_collectionViewLayout_backgroundColor_delegate_dataSource(
            {0, h, ui::Screen::mainWidth(), frame().height() - h},
            UICollectionViewFlowLayoutCreation::
                createCollectionViewFlowLayoutWithScrollDirection_minimumY_minimumX(
                    ui::CollectionViewScrollDirection::Vertical, 4, 4),
            ui::Color::whiteColor(), self, self);
    addSubview(booksCollectView_);
    booksCollectView_->registerClass_forCellWithReuseIdentifier<V3_BookOnlineCell>(kCell);
    for (const char* kind :
         {ui::kCollectionElementKindSectionHeader, ui::kCollectionElementKindSectionFooter}) {
        booksCollectView_
            ->registerClass_forSupplementaryViewOfKind_withReuseIdentifier<ui::CollectionReusableView>(
                kind, kHeaderView);
    }
}

void V3_BookOnlineView::setArrayDataSources(std::vector<std::shared_ptr<ModelBookInfoOfOnline>> books) {
    arrayDataSources_ = std::move(books);
    if (booksCollectView_) {
        booksCollectView_->reloadData();
    }
}

void V3_BookOnlineView::drawHeaderSegmentView() {
    if (viewSegment_) {
        viewSegment_->removeFromSuperview();
    }
    if (viewSegmentSelectedLine_) {
        viewSegmentSelectedLine_->removeFromSuperview();
    }
    if (arrayStoreInfo_.empty()) {
        return;
    }
    setBackgroundColor(ui::Color::whiteColor());
    setUserInteractionEnabled(true);
    const double w = ui::Screen::mainWidth();
    const double h = stripHeight();
    viewSegment_ = ui::ScrollView::create({0, 0, w, h});
    viewSegment_->setShowsHorizontalScrollIndicator(false);
    viewSegment_->setShowsVerticalScrollIndicator(false);
    viewSegment_->setBackgroundColor(ui::Color::clearColor());
    addSubview(viewSegment_);
    auto baseLine = ui::View::create({0, h - 2, w, 2});
    baseLine->setBackgroundColor(UIColorHex::colorMainBg());
    viewSegment_->addSubview(baseLine);

    const double buttonWidth = w / static_cast<double>(std::min<std::size_t>(arrayStoreInfo_.size(), 3));
    const ui::Font font = ui::Font::systemFontOfSize(FormMetrics::isLargeScreen() ? 17 : 14);
    for (std::size_t i = 0; i < arrayStoreInfo_.size(); ++i) {
        auto button = ui::Button::create({buttonWidth * static_cast<double>(i), 0, buttonWidth, h - 2});
        button->setBackgroundColor(ui::Color::clearColor());
        button->setTitle_forState(ConfigGlobal::bookCategoryNameWithStr(arrayStoreInfo_[i]->category()),
                                  ui::ControlStateNormal);
        button->setTitleColor_forState(UIColorHex::colorFontDark(), ui::ControlStateNormal);
        button->setTitleColor_forState(UIColorHex::colorWithHex_alpha(kSelectedBlue, 1),
                                       ui::ControlStateSelected);
        button->titleLabel()->setFont(font);
        button->setTag(kFirstButtonTag + static_cast<int>(i));
        button->addTarget(weak_from_this(), ui::TouchUpInside,
                          [this](ui::Control& sender) { segmentSelected(static_cast<ui::Button&>(sender)); });
        viewSegment_->addSubview(button);
    }
    viewSegmentSelectedLine_ = ui::View::create({0, h - 2, buttonWidth, 2});
    viewSegmentSelectedLine_->setBackgroundColor(UIColorHex::colorWithHex_alpha(kSelectedBlue, 1));
    viewSegment_->addSubview(viewSegmentSelectedLine_);
    segmentSelectedWithIndex(selectedIndex_);
}

void V3_BookOnlineView::segmentSelectedWithIndex(std::int32_t index) {
    selectedIndex_ = index;
    if (!viewSegment_) {
        return;
    }
    for (const auto& view : viewSegment_->subviews()) {
        const auto button = std::dynamic_pointer_cast<ui::Button>(view);
        if (!button || button->tag() <= 999) {
            continue;
        }
        const bool chosen = button->tag() - kFirstButtonTag == index;
        button->setSelected(chosen);
        if (chosen) {
            const auto line = viewSegmentSelectedLine_;
            const double x = button->center().x;
            ui::View::animateWithDuration_animations(0.2, [line, x] {
                line->setCenter({x, line->center().y});
            });
        }
    }
}

void V3_BookOnlineView::segmentSelected(ui::Button& button) {
    const std::int32_t index = button.tag() - kFirstButtonTag;
    segmentSelectedWithIndex(index);
    selectedIndex_ = index;
    if (const auto delegate = delegate_.lock()) {
        delegate->booksCategoryChangedTo(index);
    }
}

// ---- The grid ---------------------------------------------------------------------------

int V3_BookOnlineView::collectionView_numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(arrayDataSources_.size());
}

std::shared_ptr<ui::CollectionViewCell> V3_BookOnlineView::collectionView_cellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
    const auto cell = std::static_pointer_cast<V3_BookOnlineCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(kCell, indexPath));
    cell->setDelegate(std::dynamic_pointer_cast<V3_BookOnlineView>(shared_from_this()));
    cell->setCurIndexPath(indexPath);
    cell->drawOnlineSubView();
    cell->setBookInfoModel(arrayDataSources_.at(static_cast<std::size_t>(indexPath.item())));
    return cell;
}

std::shared_ptr<ui::CollectionReusableView>
V3_BookOnlineView::collectionView_viewForSupplementaryElementOfKind_atIndexPath(
    ui::CollectionView& collectionView, const std::string& kind, const ui::IndexPath& indexPath) {
    auto view = collectionView.dequeueReusableSupplementaryViewOfKind_withReuseIdentifier_forIndexPath(
        kind, kHeaderView, indexPath);
    view->setBackgroundColor(ui::Color::whiteColor());
    return view;
}

std::optional<ui::Size> V3_BookOnlineView::collectionView_layout_sizeForItemAtIndexPath(
    ui::CollectionView&, ui::CollectionViewLayout&, const ui::IndexPath&) {
    const double width = ShelfMetrics::current().item.width;
    return ui::Size{width, 1.5 * width};
}

std::optional<ui::EdgeInsets> V3_BookOnlineView::collectionView_layout_insetForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, int) {
    const double side = ShelfMetrics::current().sideInset;
    return ui::EdgeInsets{0, side, 0, side};
}

std::optional<double> V3_BookOnlineView::collectionView_layout_minimumLineSpacingForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, int) {
    return ShelfMetrics::current().lineSpacing;
}

std::optional<ui::Size> V3_BookOnlineView::collectionView_layout_referenceSizeForHeaderInSection(
    ui::CollectionView&, ui::CollectionViewLayout&, int) {
    return ui::Size{ui::Screen::mainWidth(), ShelfMetrics::current().headerHeight};
}

std::optional<ui::Size> V3_BookOnlineView::collectionView_layout_referenceSizeForFooterInSection(
    ui::CollectionView&, ui::CollectionViewLayout&, int) {
    return ui::Size{ui::Screen::mainWidth(), ShelfMetrics::current().footerHeight};
}

void V3_BookOnlineView::booksInIndexIsSelect(std::int64_t index) {
    if (const auto delegate = delegate_.lock()) {
        delegate->booksInIndexIsSelect(index);
    }
}

}  // namespace parlivo
