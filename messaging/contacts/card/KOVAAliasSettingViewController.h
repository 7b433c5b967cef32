#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/im/ImUserService.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// Edits the alias the signed-in account gives a friend: one field with the current alias,
// "完成" stores it and closes the screen. Aliases are at most 16 UTF-16 units.
class KOVAAliasSettingViewController : public WithScreenRequests<ui::ViewController>,
                                       public ui::TextFieldDelegate,
                                       public ui::InterfaceRotationObserver {
  public:
    explicit KOVAAliasSettingViewController(const std::string& userId);
    static std::shared_ptr<KOVAAliasSettingViewController> initWithUserId(const std::string& userId);
    ~KOVAAliasSettingViewController() override;

    static constexpr std::int64_t kInputLimit = 16;

    const std::optional<ImUser>& user() const { return user_; }
    const std::string& alias() const { return alias_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // The row is laid out again for the turned screen, with the alias as typed.
    void didRotateFromInterfaceOrientation(int fromInterfaceOrientation) override;

    // Refuses a typed or pasted edit that would make the text longer than the limit; deleting
    // is always allowed.
    bool textField_shouldChangeCharactersInRange_replacementString(ui::TextField& textField, ui::Range range,
                                                                   const std::string& string) override;

  private:
    void buildData();
    void onDone();
    void onTextFieldChanged(const ui::TextField& textField);

    std::optional<ImUser> user_;
    std::string alias_;
    std::int64_t inputLimit_ = kInputLimit;
    std::vector<ChatKitTableSection> data_;
    std::shared_ptr<ChatKitTable> delegator_;
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace parlivo
