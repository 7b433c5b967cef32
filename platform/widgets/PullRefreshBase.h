#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/View.h"

namespace parlivo {

// What the pull-down and pull-up controls share: a 44-point strip in the scroll view showing
// its state, and a swipe on the scroll view that starts the refresh once the list has reached
// the control's edge (before that the swipe scrolls the list, as a finger's drag would).
class PullRefreshBase : public ui::View, public ui::GestureRecognizerDelegate {
  public:
    using RefreshingBlock = std::function<void()>;
    static constexpr double kHeight = 44;

    bool isRefreshing() const { return refreshing_; }
    // Starts refreshing as a pull would: the block runs (now, on the main thread).
    void beginRefreshing();
    void endRefreshing();
    // Takes the control off its scroll view: its strip and its pull go, the block runs no more.
    void detach();

    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

  protected:
    using View::View;
    void attach(const std::shared_ptr<ui::ScrollView>& scrollView, ui::SwipeGestureRecognizer::Direction pull,
                RefreshingBlock block);
    std::shared_ptr<ui::ScrollView> scrollView() const { return scrollView_.lock(); }
    void showText(const std::string& text);

    // Whether a pull may start now: the list is at this control's edge, and nothing blocks it.
    virtual bool canPull(const ui::ScrollView& scrollView) const = 0;
    // The text of the idle state.
    virtual std::string idleText() const = 0;
    virtual std::string refreshingText() const = 0;
    // Puts the strip where it belongs in the scroll view.
    virtual void place(const ui::ScrollView& scrollView) = 0;
    // Gives back what attaching took from the scroll view.
    virtual void willDetach(ui::ScrollView& scrollView) { (void)scrollView; }

  private:
    std::weak_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::SwipeGestureRecognizer> pull_;
    std::shared_ptr<ui::Label> stateLabel_;
    RefreshingBlock block_;
    bool refreshing_ = false;
};

}  // namespace parlivo
