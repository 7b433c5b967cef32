#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace parlivo::ui {

// A view a collection view shows and reuses: a cell, or a header or footer of a section.
// Application views derive from it and build their content in setUp().
class CollectionReusableView : public View {
  public:
    using View::View;
    static std::shared_ptr<CollectionReusableView> create(const Rect& frame = {}) {
        return make<CollectionReusableView>(frame);
    }
    std::string kindName() const override { return "CollectionReusableView"; }

    // The identifier the view was dequeued under (empty for a view made otherwise).
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    // Called before the collection view hands the view out again.
    virtual void prepareForReuse() {}

  private:
    friend class CollectionView;
    std::string reuseIdentifier_;
};

}  // namespace parlivo::ui
