#pragma once

#include "platform/widgets/PullRefreshBase.h"

namespace parlivo {

// The pull-up load-more control under a list's last row: an upward swipe on the list while it
// is scrolled to its end runs the block, until `endRefreshing`. In the no-more-data state it
// says so and takes no pull until `resetNoMoreData`.
class PullUpLoadMore : public PullRefreshBase {
  public:
    using PullRefreshBase::PullRefreshBase;
    std::string kindName() const override { return "PullUpLoadMore"; }

    static std::shared_ptr<PullUpLoadMore> attachTo(const std::shared_ptr<ui::ScrollView>& scrollView,
                                                    RefreshingBlock block);

    bool hasNoMoreData() const { return noMoreData_; }
    // Stops refreshing and enters the no-more-data state.
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

  protected:
    bool canPull(const ui::ScrollView& scrollView) const override;
    std::string idleText() const override { return noMoreData_ ? "已经全部加载完毕" : "上拉加载更多"; }
    std::string refreshingText() const override { return "正在加载更多的数据..."; }
    void place(const ui::ScrollView& scrollView) override;
    void willDetach(ui::ScrollView& scrollView) override;

  private:
    bool noMoreData_ = false;
};

}  // namespace parlivo
