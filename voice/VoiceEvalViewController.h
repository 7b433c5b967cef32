#pragma once

#include "foundation/BaseViewController.h"
#include "library/ModelContentMenuAction.h"

namespace parlivo {

// The voice evaluation screen of one voice item of a page menu, the centre of a side drawer
// whose right drawer holds the voice settings. It keeps its own copy of the item and shows the
// item's name as its title; its time counts as voice evaluation time while it is on show.
class VoiceEvalViewController : public BaseViewController {
  public:
    VoiceEvalViewController() { setEdgesForExtendedLayout(ui::RectEdgeNone); }

    const ModelContentMenuAction& action() const { return action_; }
    // A copy: the page's menu keeps its own item.
    void setAction(const ModelContentMenuAction& action);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The settings drawer opens or closes.
    void toggleRightSide();
    // Back to the study screen: the drawer container is dismissed.
    void backAction();

  private:
    ModelContentMenuAction action_;
};

}  // namespace parlivo
