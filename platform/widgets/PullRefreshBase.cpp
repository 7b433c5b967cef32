/*
 * Runs a refresh strip from attach to detach. A swipe or a direct call starts the refresh, and the
 * strip stays in that state until endRefreshing is called. Subclasses supply the edge test, the
 * texts and the position.
 */
#include "platform/widgets/PullRefreshBase.h"

namespace parlivo {

void PullRefreshBase::attach(const std::shared_ptr<ui::ScrollView>& scrollView,
                             ui::SwipeGestureRecognizer::Direction pull, RefreshingBlock block) {
    block_ = std::move(block);
    scrollView_ = scrollView;
    stateLabel_ = ui::Label::create({0, 0, scrollView->bounds().size.width, kHeight});
    stateLabel_->setTextAlignment(ui::TextAlignment::Center);
    stateLabel_->setFont(ui::Font::systemFontOfSize(13));
    stateLabel_->setTextColor(ui::Color::grayColor());
    addSubview(stateLabel_);
    // Needs scrollView_ and stateLabel_ set, as it writes the label and places the strip.
    showText(idleText());
    auto swipe = std::make_shared<ui::SwipeGestureRecognizer>();
    swipe->setDirection(pull);
    swipe->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(sharedAs<PullRefreshBase>()));
    swipe->addTarget(weak_from_this(), [this](ui::GestureRecognizer&) { beginRefreshing(); });
    scrollView->addGestureRecognizer(swipe);
    pull_ = std::move(swipe);
    scrollView->addSubview(sharedAs<View>());
    // Content that grows or shrinks may move the edge the strip belongs to.
    scrollView->addContentSizeObserver(weak_from_this(), [this](ui::ScrollView& list) { place(list); });
    place(*scrollView);
}

void PullRefreshBase::detach() {
    // Leaving the scroll view may drop the last other reference to this control while detach still
    // runs.
    const auto keepAlive = sharedAs<PullRefreshBase>();
    if (const auto list = scrollView()) {
        list->removeGestureRecognizer(pull_.get());
        willDetach(*list);
    }
    pull_.reset();
    block_ = nullptr;
    scrollView_.reset();
    removeFromSuperview();
}

void PullRefreshBase::beginRefreshing() {
    if (refreshing_) {
        return;
    }
    // Set before the block runs, so a block that calls endRefreshing at once leaves the control
    // idle, not stuck refreshing.
    refreshing_ = true;
    showText(refreshingText());
    if (block_) {
        block_();
    }
}

void PullRefreshBase::endRefreshing() {
    refreshing_ = false;
    showText(idleText());
}

bool PullRefreshBase::gestureRecognizerShouldBegin(ui::GestureRecognizer&) {
    const auto list = scrollView();
    if (!list || refreshing_ || !canPull(*list)) {
        return false;
    }
    // The list's width may have changed since the strip was last placed.
    place(*list);
    return true;
}

void PullRefreshBase::showText(const std::string& text) {
    if (stateLabel_) {
        stateLabel_->setText(text);
    }
    if (const auto list = scrollView()) {
        place(*list);
    }
}

}  // namespace parlivo
