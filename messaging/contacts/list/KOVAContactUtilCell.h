#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace parlivo {

class KOVABadgeView;
class KOVAContactItem;

class KOVAContactUtilCellDelegate {
  public:
    virtual ~KOVAContactUtilCellDelegate() = default;
    // The icon of the row with this title was pressed.
    virtual void onPressUtilImage(const std::string& title) = 0;
};

// A utility row of the contacts page: its icon, its title and a badge that shows only for a
// count other than 0. The icon takes no touches of its own: a tap on it selects the row.
class KOVAContactUtilCell : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "KOVAContactUtilCell"; }

    void refreshWithContactItem(const std::shared_ptr<KOVAContactItem>& item);
    void addDelegate(std::weak_ptr<KOVAContactUtilCellDelegate> delegate) { delegate_ = std::move(delegate); }
    // Tells the delegate the row's title.
    void onPressUtilImage();

    const std::shared_ptr<KOVABadgeView>& badgeView() const { return badgeView_; }
    const std::shared_ptr<KOVAContactItem>& data() const { return data_; }
    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    std::weak_ptr<KOVAContactUtilCellDelegate> delegate_;
    std::shared_ptr<KOVABadgeView> badgeView_;
    std::shared_ptr<KOVAContactItem> data_;
};

}  // namespace parlivo
