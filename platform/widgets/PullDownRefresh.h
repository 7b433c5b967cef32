#pragma once

#include "platform/widgets/PullRefreshBase.h"

namespace parlivo {

// The pull-down refresh control above a list's first row: a downward swipe on the list while
// it is scrolled to its top runs the block, until `endRefreshing`.
class PullDownRefresh : public PullRefreshBase {
  public:
    using PullRefreshBase::PullRefreshBase;
    std::string kindName() const override { return "PullDownRefresh"; }

    static std::shared_ptr<PullDownRefresh> attachTo(const std::shared_ptr<ui::ScrollView>& scrollView,
                                                     RefreshingBlock block);

  protected:
    bool canPull(const ui::ScrollView& scrollView) const override;
    std::string idleText() const override { return "下拉可以刷新"; }
    std::string refreshingText() const override { return "正在刷新数据中..."; }
    void place(const ui::ScrollView& scrollView) override;
};

}  // namespace parlivo
