/*
 * Declares the about screen and gives read access to its two views. Both accessors return null
 * pointers until viewDidLoad has run, so load the view first.
 */
#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

namespace parlivo {

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// Shows the messaging client's version.
class KOVAAboutViewController : public ui::ViewController {
  public:
    void viewDidLoad() override;

    const std::shared_ptr<ui::Label>& versionLabel() const { return versionLabel_; }
    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }

  private:
    std::shared_ptr<ui::Label> versionLabel_;
    std::shared_ptr<ui::ImageView> iconView_;
};

}  // namespace parlivo
