/*
 * Assembles a segment bar over a page area, with the pages coming from an outside data source. The
 * view stands between two parties: its page view asks it for pages and it passes the question on,
 * while segment changes and taps travel up to its delegate. Nothing here turns a segment change
 * into a page change; the delegate receives the control and can act on it. Both outside parties
 * are held weakly, and without a data source there are zero pages and the bar starts at the top.
 */
#include "messaging/rooms/views/KOVALiveActionView.h"

#include <algorithm>

#include "messaging/rooms/views/KOVAChatroomSegmentedControl.h"
#include "messaging/rooms/views/KOVAPageScrollView.h"
#include "messaging/views/UIImageKOVAColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace parlivo {

std::shared_ptr<KOVALiveActionView> KOVALiveActionView::initWithDataSource(
    const std::weak_ptr<KOVALiveActionViewDataSource>& datasource) {
    auto view = ui::make<KOVALiveActionView>();
    view->datasource_ = datasource;
    // Needs a view that a shared pointer already owns, because it hands out weak and shared
    // references to itself. A constructor could not do that, hence the factory.
    view->build();
    return view;
}

void KOVALiveActionView::build() {
    setBackgroundColor(ui::Color::clearColor());
    segmentedItems_ = {{"直播互动"}, {"主播"}, {"在线成员"}};
    segmentedControl_ = ui::make<KOVAChatroomSegmentedControl>();
    for (std::size_t index = 0; index < segmentedItems_.size(); ++index) {
        segmentedControl_->insertSegmentWithTitle(segmentedItems_[index].showName);
        styleSegment(static_cast<int>(index));
    }
    // The lambda holds a bare this. The weak reference passed beside it is what the control checks
    // before each call, and it avoids a cycle, as this view owns the control.
    segmentedControl_->addTarget_action_forControlEvents(
        weak_from_this(),
        [this](KOVAChatroomSegmentedControl& control) {
            if (const auto listener = delegate()) {
                listener->onSegmentControlChanged(control);
            }
        },
        ui::ValueChanged);
    addSubview(segmentedControl_);

    pageView_ = ui::make<KOVAPageView>();
    // The page view keeps both roles as weak pointers, so pointing back at its owner makes no
    // cycle. No delegate method is overridden here, so the defaults hold and pages change without
    // animation.
    pageView_->setDataSource(sharedAs<KOVALiveActionView>());
    pageView_->setPageViewDelegate(sharedAs<KOVALiveActionView>());
    // With dragging off, the page changes through calls on the page view, not by swiping.
    pageView_->scrollView()->setScrollEnabled(false);
    pageView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    addSubview(pageView_);

    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(weak_from_this(), [this](ui::GestureRecognizer&) {
        if (const auto listener = delegate()) {
            listener->onTouchActionBackground();
        }
    });
    addGestureRecognizer(tap);
}

void KOVALiveActionView::styleSegment(int index) {
    const ui::EdgeInsets caps{0, 1, 0, 1};
    const auto white =
        UIImageKOVAColor::imageWithColor(ui::Color::whiteColor())->resizableImageWithCapInsets(caps);
    segmentedControl_->setBackgroundImage_forState_atIndex(white, ui::ControlStateNormal, index);
    segmentedControl_->setBackgroundImage_forState_atIndex(white, ui::ControlStateHighlighted, index);
    segmentedControl_->setBackgroundImage_forState_atIndex(
        ui::Image::imageNamed("icon_chatroom_seg_bkg")->resizableImageWithCapInsets(caps),
        ui::ControlStateSelected, index);
    segmentedControl_->setTitleColor_forState_atIndex(
        ui::Color::colorWithRed_green_blue_alpha(51 / 255.0, 51 / 255.0, 51 / 255.0, 1),
        ui::ControlStateNormal, index);
    segmentedControl_->setTitleColor_forState_atIndex(
        ui::Color::colorWithRed_green_blue_alpha(35 / 255.0, 142 / 255.0, 250 / 255.0, 1),
        ui::ControlStateSelected, index);
    segmentedControl_->setFont_atIndex(ui::Font::systemFontOfSize(17), index);
}

void KOVALiveActionView::reloadData() {
    pageView_->reloadData();
}

int KOVALiveActionView::numberOfPages(KOVAPageView& pageView) {
    (void)pageView;
    const auto source = datasource();
    return source ? source->numberOfPages() : 0;
}

std::shared_ptr<ui::View> KOVALiveActionView::pageView_viewInPage(KOVAPageView& pageView, int index) {
    (void)pageView;
    const auto source = datasource();
    return source ? source->viewInPage(index) : nullptr;
}

void KOVALiveActionView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto source = datasource();
    const double top = source ? source->liveViewHeight() : 0;
    const auto size = bounds().size;
    segmentedControl_->setFrame({0, top, size.width, segmentedControlHeight});
    const double pageTop = top + segmentedControlHeight;
    // With a height of 600 and a top of 200, the pages start at 240 and get 360. If the bar ends
    // below the view, the height is 0, not negative.
    pageView_->setFrame({0, pageTop, size.width, std::max(0.0, size.height - pageTop)});
}

}  // namespace parlivo
