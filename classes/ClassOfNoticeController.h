#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "classes/ClassTabRootController.h"
#include "classes/views/ViewOfClassNotice.h"
#include "foundation/PagedList.h"
#include "platform/ui/ActionSheet.h"
#include "records/ModelNotice.h"

namespace parlivo {

// The open class's notices, ten a page in the server's order, reloaded from page 1 each time
// the tab shows: the root of the class tab bar's third tab, whose "nav_back" button closes the
// class tab bar. A teacher writes new notices ("+", or the empty list's "发布通知") and taps a
// notice to delete it or copy its text; a student only reads.
class ClassOfNoticeController : public ClassTabRootController,
                                public ViewOfClassNoticeDelegate,
                                public ui::ActionSheetDelegate {
  public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setUpViews();
    // Asks for that page of `pageRows` notices of the open class; the paging says which page
    // and whether it refreshes or loads more.
    void loadNoticeListRequest(std::int32_t page);
    void pullRefreshData() override;
    void loadMoreData() override;
    // Opens the new-notice screen for the open class.
    void createNewNotice();
    void sendNewNotice() override;
    // A row beyond the notices loaded (the list changed in between) does nothing.
    void noticeDidSelectInIndex(int row) override;
    // "删除通知" (0) deletes after a confirmation, "复制通知" (1) copies; "取消" does nothing.
    void actionSheet_didDismissWithButtonIndex(ui::ActionSheet& actionSheet, int buttonIndex) override;
    void actionSheetCancel(ui::ActionSheet& actionSheet);
    void deleteTheClassNotice();
    // Puts the tapped notice's text, trimmed, on the general pasteboard.
    void copyTheClassNotice();

    const std::shared_ptr<ViewOfClassNotice>& view_notice() const { return view_notice_; }
    std::int32_t page() const { return notices_.page(); }
    std::int32_t pageRows() const { return pageRows_; }
    std::int32_t total() const { return total_; }
    const std::shared_ptr<ModelNotice>& selectNotice() const { return selectNotice_; }
    const std::vector<std::shared_ptr<ModelNotice>>& arrayResource() const { return notices_.rows(); }

  private:
    using Notices = PagedList<std::shared_ptr<ModelNotice>>;

    void removeDeletedNotice(const std::shared_ptr<ModelNotice>& notice);

    std::shared_ptr<ViewOfClassNotice> view_notice_;
    std::int32_t pageRows_ = 10;
    std::int32_t total_ = 0;
    std::shared_ptr<ModelNotice> selectNotice_;
    Notices notices_;
};

}  // namespace parlivo
