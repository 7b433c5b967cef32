#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "classes/views/ClassView.h"
#include "foundation/BaseViewController.h"
#include "foundation/PagedList.h"
#include "foundation/popups/PopOfSelectBookDownloadView.h"
#include "foundation/popups/PopViewDelegate.h"
#include "platform/ui/IndexPath.h"
#include "records/ModelClass.h"

namespace parlivo {

// The class home, root of the class tab; the tab gate recognises the class tab by it. Lists
// the login user's classes ten a page, reloading from page 1 each time it shows; "+" leads a
// teacher to creating a class and anyone else to joining one; a row opens the class tab bar.
class ClassController : public BaseViewController, public PopViewDelegate {
  public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setUpViews();
    // Asks for that page of `pageRows` classes; the paging says which page and whether it
    // refreshes or loads more.
    void loadClassData(std::int32_t page);
    void pullToRefreshData();
    void loadMoreData();
    void barRightOfCreateClassAction();
    // Builds a new "+" pop-up for the login user's role and keeps it.
    std::shared_ptr<PopOfSelectBookDownloadView> popSelectView();
    void popDidSlected(std::int32_t index) override;
    // Opens the class creation screen (a teacher's).
    void gotoCreateClassView();
    void gotoJoinClassView();
    // A row beyond the classes loaded (the list changed in between) opens nothing.
    void editClassInIndex(const ui::IndexPath& indexPath);

    const std::shared_ptr<ClassView>& classView() const { return classView_; }
    std::int32_t page() const { return classes_.page(); }
    std::int32_t pageRows() const { return pageRows_; }
    std::int32_t total() const { return total_; }
    const std::vector<std::shared_ptr<ModelClass>>& array_class() const { return classes_.rows(); }
    const std::shared_ptr<PopOfSelectBookDownloadView>& lastPopSelectView() const { return popSelectView_; }

  private:
    using Classes = PagedList<std::shared_ptr<ModelClass>>;

    std::shared_ptr<ClassView> classView_;
    std::int32_t pageRows_ = 10;
    std::int32_t total_ = 0;
    std::shared_ptr<PopOfSelectBookDownloadView> popSelectView_;
    Classes classes_;
};

}  // namespace parlivo
