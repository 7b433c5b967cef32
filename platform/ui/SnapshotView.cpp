/*
 * Records a view and a part of it, taking only that part's size for its own frame, placed at zero.
 */
#include "platform/ui/SnapshotView.h"

namespace parlivo::ui {

SnapshotView::SnapshotView(std::weak_ptr<const View> source, const Rect& sourceRect,
                           const EdgeInsets& capInsets)
    : View({{0, 0}, sourceRect.size}),
      source_(std::move(source)),
      sourceRect_(sourceRect),
      capInsets_(capInsets) {
    setUserInteractionEnabled(false);
}

}  // namespace parlivo::ui
