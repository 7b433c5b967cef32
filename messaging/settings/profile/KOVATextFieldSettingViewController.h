#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "messaging/views/settingcells/EditorTable.h"
#include "platform/im/ImUserService.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// What tells one text field of the own profile from another in its editor.
struct KOVATextFieldSetting {
    // Where the toast of a sent value shows.
    enum class SuccessToastPlace {
        EditorView,      // on the editor's own view, before it leaves
        NavigationView,  // on the navigation stack's own view, after the editor has left
        TopScreenView,   // on the view of the screen left on top, after the editor has left
    };

    ImUserInfoField tag;
    std::size_t inputLimit;  // UTF-16 units
    std::string title;
    std::string (*read)(const ImUserInfo& info);
    std::optional<std::string> footer;
    std::optional<std::string> emptyRefusal;  // none: the empty text is sent
    std::string tooLongToast;
    std::string successToast;
    std::string failureToast;
    SuccessToastPlace successToastPlace;
};

// An editor of one text field of the own profile: a field holding the stored value, edits that
// would make it longer than the limit refused whole, and "完成" sending the text unchanged
// under the field's tag.
class KOVATextFieldSettingViewController : public WithScreenRequests<ui::ViewController>,
                                           public ui::TextFieldDelegate,
                                           public ui::InterfaceRotationObserver {
  public:
    explicit KOVATextFieldSettingViewController(KOVATextFieldSetting setting)
        : setting_(std::move(setting)) {}
    ~KOVATextFieldSettingViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    std::size_t inputLimit() const { return setting_.inputLimit; }
    const std::string& fieldText() const { return fieldText_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return table_.tableView; }

    bool textField_shouldChangeCharactersInRange_replacementString(ui::TextField& textField, ui::Range range,
                                                                   const std::string& string) override;
    void onDone();
    // The row is laid out again for the turned screen, holding the text as edited.
    void didRotateFromInterfaceOrientation(int fromInterfaceOrientation) override;

  private:
    void setUpNav();
    void buildData();
    void focusField();
    void onSent();

    KOVATextFieldSetting setting_;
    std::string fieldText_;
    std::vector<ChatKitTableSection> data_;
    EditorTable table_;
    bool focused_ = false;
};

}  // namespace parlivo
