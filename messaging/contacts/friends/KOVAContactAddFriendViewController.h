#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// Looks an account up by its login name and opens its card, where a friend request is made.
class KOVAContactAddFriendViewController : public WithScreenRequests<ui::ViewController>,
                                           public ui::TextFieldDelegate {
  public:
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    void viewDidLoad() override;
    // The return key looks the typed account up.
    bool textFieldShouldReturn(ui::TextField& textField) override;

  private:
    void buildData();
    void searchAction();
    // Looks the field's text up, in lower case without surrounding white space; a blank one
    // looks nothing up.
    void searchText(const std::string& typed);
    void addFriend(const std::string& account);
    void showUserNotFound();

    std::vector<ChatKitTableSection> data_;
    std::shared_ptr<ChatKitTable> delegator_;
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace parlivo
