#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertBase.h"

namespace parlivo::ui {

class ActionSheet;

// Hears what happens to an action sheet. Held weakly; every method is optional.
class ActionSheetDelegate {
  public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheet_clickedButtonAtIndex(ActionSheet& actionSheet, int buttonIndex) {
        (void)actionSheet;
        (void)buttonIndex;
    }
    virtual void actionSheet_willDismissWithButtonIndex(ActionSheet& actionSheet, int buttonIndex) {
        (void)actionSheet;
        (void)buttonIndex;
    }
    virtual void actionSheet_didDismissWithButtonIndex(ActionSheet& actionSheet, int buttonIndex) {
        (void)actionSheet;
        (void)buttonIndex;
    }
};

// A sheet of choices shown from a view. The buttons given at creation take the platform's
// indices: the destructive button first, then the other buttons in order, then the cancel
// button; buttons added later come after them. An index is −1 when there is no such button.
class ActionSheet : public AlertBase {
  public:
    // The sheet's look: recorded, as nothing is drawn; a black style shows as a state word.
    enum class Style { Automatic, Default, BlackTranslucent, BlackOpaque };

    ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                std::optional<std::string> cancelButtonTitle,
                std::optional<std::string> destructiveButtonTitle,
                const std::vector<std::string>& otherButtonTitles);
    static std::shared_ptr<ActionSheet> create(
        std::string title, std::weak_ptr<ActionSheetDelegate> delegate = {},
        std::optional<std::string> cancelButtonTitle = std::nullopt,
        std::optional<std::string> destructiveButtonTitle = std::nullopt,
        const std::vector<std::string>& otherButtonTitles = {}) {
        return make<ActionSheet>(std::move(title), std::move(delegate), std::move(cancelButtonTitle),
                                 std::move(destructiveButtonTitle), otherButtonTitles);
    }
    std::string kindName() const override { return "ActionSheet"; }
    // The texts of an alert, and "blackTranslucent" or "blackOpaque" for a black style.
    void describe(ViewDescription& description) const override;

    std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ActionSheetDelegate> delegate) { delegate_ = std::move(delegate); }

    Style actionSheetStyle() const { return style_; }
    void setActionSheetStyle(Style style) { style_ = style; }

    int destructiveButtonIndex() const { return destructiveButtonIndex_; }
    void setDestructiveButtonIndex(int index) { destructiveButtonIndex_ = index; }
    // The first button that is neither the cancel nor the destructive one.
    int firstOtherButtonIndex() const;

    // Shows the sheet at the bottom of the screen, over `view` (kept weakly); nothing without a
    // view or when the sheet is up already.
    void showInView(const std::shared_ptr<View>& view);
    std::shared_ptr<View> shownInView() const { return shownInView_.lock(); }

  protected:
    void notifyClicked(int index) override;
    void notifyWillDismiss(int index) override;
    void notifyDidDismiss(int index) override;

  private:
    std::weak_ptr<ActionSheetDelegate> delegate_;
    Style style_ = Style::Automatic;
    int destructiveButtonIndex_ = -1;
    std::weak_ptr<View> shownInView_;
};

}  // namespace parlivo::ui
