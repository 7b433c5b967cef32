/*
 * Keeps the id of the user a card is about: it is set once at construction, can be read back, and
 * loading the view only adds the page title.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/ViewController.h"

namespace parlivo {

// One user's card: profile, alias, alerts, black list, chat.
class KOVAPersonalCardViewController : public ui::ViewController {
  public:
    // The id is taken by value and moved in, so a temporary string costs no second copy.
    explicit KOVAPersonalCardViewController(std::string userId) : userId_(std::move(userId)) {}
    static std::shared_ptr<KOVAPersonalCardViewController> initWithUserId(const std::string& userId) {
        return std::make_shared<KOVAPersonalCardViewController>(userId);
    }

    const std::string& userId() const { return userId_; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        setTitle("个人名片");
    }

  private:
    std::string userId_;
};

}  // namespace parlivo
