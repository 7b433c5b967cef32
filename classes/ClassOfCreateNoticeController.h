#pragma once

#include <cstdint>
#include <memory>

#include "foundation/BaseViewController.h"
#include "platform/ui/TextView.h"
#include "platform/widgets/EmptyTextHint.h"

namespace parlivo {

// Where a teacher writes a notice for a class and sends it ("发送"). A sent notice closes the
// screen; a refused or failed one leaves the text for another try. The text's length is not
// limited.
class ClassOfCreateNoticeController : public BaseViewController, public ui::TextViewDelegate {
  public:
    void viewDidLoad() override;
    void setUpViews();
    // Sends the text as typed (the server gets it trimmed); ignored while a send is on its way.
    void createNotice();
    // A touch outside the text closes the keyboard.
    void touchesBegan_withEvent(const ui::Touch& touch) override;

    std::int64_t classId() const { return classId_; }
    void setClassId(std::int64_t classId) { classId_ = classId; }
    const std::shared_ptr<ui::TextView>& txt_content() const { return txt_content_; }
    const std::shared_ptr<EmptyTextHint>& contentHint() const { return contentHint_; }

  private:
    std::int64_t classId_ = 0;
    std::shared_ptr<ui::TextView> txt_content_;
    std::shared_ptr<EmptyTextHint> contentHint_;
    bool isSending_ = false;
};

}  // namespace parlivo
