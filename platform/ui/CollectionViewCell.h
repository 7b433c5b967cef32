#pragma once

#include <memory>

#include "platform/ui/CollectionReusableView.h"

namespace parlivo::ui {

// An item of a collection view. Application cells keep a constructor taking the frame and add
// their subviews to contentView() in setUp(). The content view and the background views fill
// the cell and follow its size; the selected background view shows over the background view
// while the cell is selected or highlighted.
class CollectionViewCell : public CollectionReusableView {
  public:
    using CollectionReusableView::CollectionReusableView;
    static std::shared_ptr<CollectionViewCell> create(const Rect& frame = {}) {
        return make<CollectionViewCell>(frame);
    }
    std::string kindName() const override { return "CollectionViewCell"; }
    // "selected", "highlighted".
    void describe(ViewDescription& description) const override;

    const std::shared_ptr<View>& contentView() const { return contentView_; }
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);

    // Clears selection and highlight; overrides call the base.
    void prepareForReuse() override;

  protected:
    void setUp() override;

  private:
    // Puts a background view in its place (index) filling the cell.
    void placeBackground(std::shared_ptr<View>& slot, std::shared_ptr<View> view, std::size_t index);
    void updateSelectedBackground();

    std::shared_ptr<View> contentView_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace parlivo::ui
