#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace parlivo::ui {

class TextField;

// An alert or an action sheet on screen, as the driver and the snapshot see it. While one is
// up, nothing under it can be tapped.
class PresentedAlert {
  public:
    virtual ~PresentedAlert() = default;

    // "AlertView" or "ActionSheet".
    virtual std::string kindName() const = 0;
    virtual std::string title() const = 0;
    virtual std::string message() const = 0;
    // In index order.
    virtual std::vector<std::string> buttonTitles() const = 0;
    virtual std::vector<std::shared_ptr<TextField>> textFields() const = 0;
    // What a finger on the button does; nothing for an index without a button or an alert
    // that is not up.
    virtual void pressButtonAtIndex(int index) = 0;
};

// The alerts on screen, bottom to top.
std::vector<std::shared_ptr<PresentedAlert>> visibleAlerts();
// How many times an alert or an action sheet has been put on screen since the single instances
// were last reset (once a test): an alert shown again after its dismissal counts again, one
// still up counts once. Unlike visibleAlerts(), it keeps the alerts that have gone.
std::size_t alertsEverShown();

// The list behind visibleAlerts(). An alert puts itself on it when shown and takes itself off
// when dismissed; the list keeps it alive meanwhile, so a shown alert needs no other owner.
class AlertPresentation {
  public:
    // On top; an alert already up stays where it is.
    static void present(const std::shared_ptr<PresentedAlert>& alert);
    static void withdraw(const PresentedAlert* alert);
    static bool isPresented(const PresentedAlert* alert);
};

}  // namespace parlivo::ui
