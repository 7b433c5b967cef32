#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace parlivo::ui {

// What View::snapshotViewAfterScreenUpdates and its resizable form answer: a plain view of the
// snapshot's size that records the view it was taken of and the part taken. It shows nothing
// of the source's content (nothing is rendered here) and takes no touches.
class SnapshotView : public View {
  public:
    SnapshotView(std::weak_ptr<const View> source, const Rect& sourceRect, const EdgeInsets& capInsets);

    std::string kindName() const override { return "SnapshotView"; }

    std::shared_ptr<const View> source() const { return source_.lock(); }
    // The part of the source taken, in the source's coordinates.
    const Rect& sourceRect() const { return sourceRect_; }
    const EdgeInsets& capInsets() const { return capInsets_; }

  private:
    std::weak_ptr<const View> source_;
    Rect sourceRect_;
    EdgeInsets capInsets_;
};

}  // namespace parlivo::ui
