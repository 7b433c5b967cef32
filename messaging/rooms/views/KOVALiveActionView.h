/*
 * Joins a segment bar and a page area in one view, and defines the two interfaces through which
 * the surrounding screen supplies content and hears of events. A data source must implement
 * everything, while the delegate's methods have empty defaults and can be overridden singly. The
 * view is itself data source and delegate of its inner page view. Instances should come from
 * initWithDataSource: construction alone leaves the bar and the page view null, and layout and
 * reloadData rely on both.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "messaging/rooms/views/KOVAChatroomSegmentedItem.h"
#include "messaging/rooms/views/KOVAPageView.h"
#include "platform/ui/View.h"

namespace parlivo {

class KOVAChatroomSegmentedControl;

class KOVALiveActionViewDataSource {
  public:
    virtual ~KOVALiveActionViewDataSource() = default;
    virtual int numberOfPages() = 0;
    // Asked for the current page and its neighbours, with an index from 0 to the page count less
    // one. A null result leaves that page empty, and it is asked for again at the next load.
    virtual std::shared_ptr<ui::View> viewInPage(int index) = 0;
    // Where the segment bar starts: the cover's height.
    virtual double liveViewHeight() = 0;
};

class KOVALiveActionViewDelegate {
  public:
    virtual ~KOVALiveActionViewDelegate() = default;
    virtual void onSegmentControlChanged(KOVAChatroomSegmentedControl& control) { (void)control; }
    virtual void onTouchActionBackground() {}
};

// The live room's segment bar ("直播互动", "主播", "在线成员") below the cover and the page area
// below the bar, filling the rest. A tap anywhere on it, its pages included, is reported as
// onTouchActionBackground.
class KOVALiveActionView : public ui::View, public KOVAPageViewDataSource, public KOVAPageViewDelegate {
  public:
    static constexpr double segmentedControlHeight = 40;

    using ui::View::View;
    std::string kindName() const override { return "KOVALiveActionView"; }
    static std::shared_ptr<KOVALiveActionView> initWithDataSource(
        const std::weak_ptr<KOVALiveActionViewDataSource>& datasource);

    std::shared_ptr<KOVALiveActionViewDataSource> datasource() const { return datasource_.lock(); }
    std::shared_ptr<KOVALiveActionViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<KOVALiveActionViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<KOVAChatroomSegmentedControl>& segmentedControl() const {
        return segmentedControl_;
    }
    const std::shared_ptr<KOVAPageView>& pageView() const { return pageView_; }
    const std::vector<KOVAChatroomSegmentedItem>& segmentedItems() const { return segmentedItems_; }

    // Fetches the page count and the pages near the current one anew. It does not read
    // liveViewHeight(); that happens in layoutSubviews.
    void reloadData();

    int numberOfPages(KOVAPageView& pageView) override;
    std::shared_ptr<ui::View> pageView_viewInPage(KOVAPageView& pageView, int index) override;

    void layoutSubviews() override;

  private:
    void build();
    void styleSegment(int index);

    std::weak_ptr<KOVALiveActionViewDataSource> datasource_;
    std::weak_ptr<KOVALiveActionViewDelegate> delegate_;
    std::shared_ptr<KOVAChatroomSegmentedControl> segmentedControl_;
    std::shared_ptr<KOVAPageView> pageView_;
    std::vector<KOVAChatroomSegmentedItem> segmentedItems_;
};

}  // namespace parlivo
