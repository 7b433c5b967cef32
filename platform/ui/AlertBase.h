#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AlertPresentation.h"
#include "platform/ui/View.h"

namespace parlivo::ui {

// What alerts and action sheets share: a title, buttons by index, the cancel button, and how a
// press takes them off the screen. Each is the root of its own tree and answers isWindow(), as
// the platform's alerts sit in a window of their own above the application's: its text fields
// can take the keyboard.
//
// A press (pressButtonAtIndex, the driver's finger): the kind's "clicked" call, then its
// "will dismiss" call, then the alert leaves the screen (the keyboard with it), then its "did
// dismiss" call on the next turn of the main loop, when the platform's dismissal animation
// ends. The alert is kept alive until that call has run.
class AlertBase : public View, public PresentedAlert {
  public:
    explicit AlertBase(std::string title, const Rect& frame = {});

    std::string kindName() const override = 0;
    bool isWindow() const override { return true; }
    // The title, the message and the button titles.
    void describe(ViewDescription& description) const override;

    std::string title() const override { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    std::string message() const override { return {}; }
    std::vector<std::string> buttonTitles() const override { return buttonTitles_; }
    std::vector<std::shared_ptr<TextField>> textFields() const override { return {}; }

    // Appends a button; answers its index.
    int addButtonWithTitle(std::string title);
    int numberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
    // Empty for an index without a button.
    std::string buttonTitleAtIndex(int index) const;
    // −1 when there is no cancel button.
    int cancelButtonIndex() const { return cancelButtonIndex_; }
    void setCancelButtonIndex(int index) { cancelButtonIndex_ = index; }

    bool isVisible() const { return AlertPresentation::isPresented(this); }
    void pressButtonAtIndex(int index) override;
    // Takes the alert off the screen as if `index` had been pressed, without the "clicked"
    // call (as the platform does); nothing when it is not up.
    void dismissWithClickedButtonIndex_animated(int index, bool animated);

  protected:
    // Puts the alert on screen (on top of any other); nothing when it is up already.
    void present();
    bool hasButtonAtIndex(int index) const { return index >= 0 && index < numberOfButtons(); }

    // The kind's calls to its delegate, in the order above.
    virtual void notifyClicked(int index) = 0;
    virtual void notifyWillDismiss(int index) = 0;
    virtual void notifyDidDismiss(int index) = 0;

  private:
    std::string title_;
    std::vector<std::string> buttonTitles_;
    int cancelButtonIndex_ = -1;
    bool dismissing_ = false;
};

}  // namespace parlivo::ui
