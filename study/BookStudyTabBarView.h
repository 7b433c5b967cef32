#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/View.h"

namespace parlivo {

// Told about a tab tap of the study tab bar.
class BookStudyTabBarViewDelegate {
  public:
    virtual ~BookStudyTabBarViewDelegate() = default;
    virtual void selectTabbarType(int type) = 0;
};

// The bar at the bottom of the study screen: three tabs (type 0: click-read, translation, key
// words) or four (any other type: and language knowledge), each an icon over a caption; the
// chosen tab is blue and reported to the delegate, also when it is already chosen.
class BookStudyTabBarView : public ui::View {
  public:
    using View::View;
    std::string kindName() const override { return "BookStudyTabBarView"; }

    std::shared_ptr<BookStudyTabBarViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<BookStudyTabBarViewDelegate> delegate) { delegate_ = std::move(delegate); }
    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    // The tab controls in tab order; the tag of each is its mode.
    const std::vector<std::shared_ptr<ui::Control>>& arrCtrls() const { return arrCtrls_; }

    // Builds the tabs for the type (once, after the type and the delegate are set); tab 0 ends
    // up selected.
    void layoutView();
    void resetCtrlsWithSelectedType(int type);

  private:
    // The tab tap of mode `type`: selects it, then tells the delegate.
    void selectTab(int type);

    std::weak_ptr<BookStudyTabBarViewDelegate> delegate_;
    int type_ = 0;
    std::vector<std::shared_ptr<ui::Control>> arrCtrls_;
};

}  // namespace parlivo
