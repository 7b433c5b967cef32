#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace parlivo {

class BookStudyViewModel;

// The base of the page layers: a plain object (not a view) that turns a page's records into
// buttons over the page picture. The page view hands it the factor and the rectangle of the
// fitted picture, the parent view (its image view) and the view model, then calls clearCtrls,
// loadSource and addCtrls; hiding the layer is clearCtrls alone. The buttons stay in
// arrCtrlsSource after clearCtrls until the next loadSource.
class PageLayer : public std::enable_shared_from_this<PageLayer> {
  public:
    virtual ~PageLayer() = default;

    std::shared_ptr<BookStudyViewModel> modelBookStudy() const { return modelBookStudy_.lock(); }
    void setModelBookStudy(std::weak_ptr<BookStudyViewModel> model) { modelBookStudy_ = std::move(model); }
    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }
    const ui::Rect& rectFit() const { return rectFit_; }
    void setRectFit(const ui::Rect& rect) { rectFit_ = rect; }
    std::shared_ptr<ui::View> parentView() const { return parentView_.lock(); }
    void setParentView(std::weak_ptr<ui::View> view) { parentView_ = std::move(view); }
    const std::vector<std::shared_ptr<ui::Button>>& arrCtrlsSource() const { return arrCtrlsSource_; }

    // Rebuilds the buttons from the records.
    virtual void loadSource() = 0;
    // Adds every button to the parent view; nothing when it is gone.
    void addCtrls();
    // Removes every button from its superview.
    virtual void clearCtrls();

  protected:
    // A new custom button at `frame` with the tag, whose taps go to `onTap` while the layer
    // lives; appended to arrCtrlsSource.
    std::shared_ptr<ui::Button> addButton(const ui::Rect& frame, int tag,
                                          std::function<void(ui::Button& sender)> onTap);
    void clearButtonList() { arrCtrlsSource_.clear(); }
    // A design-space rectangle on the parent view: scaled, then offset by the fitted picture.
    ui::Rect placed(double x, double y, double width, double height) const;
    // The login gate and the module download check of every tap.
    bool tapPasses() const;

  private:
    std::weak_ptr<BookStudyViewModel> modelBookStudy_;
    double scale_ = 0;
    ui::Rect rectFit_;
    std::weak_ptr<ui::View> parentView_;
    std::vector<std::shared_ptr<ui::Button>> arrCtrlsSource_;
};

}  // namespace parlivo
