#pragma once

#include <string>

#include "platform/ui/TableViewHeaderFooterView.h"

namespace parlivo {

// A section title of the friend and team search ("群组", "好友", or none).
class MessageSearchTitleView : public ui::TableViewHeaderFooterView {
  public:
    // The title after the null rule: none, "null" or blanks show nothing.
    MessageSearchTitleView(std::string reuseIdentifier, std::string title);
    std::string kindName() const override { return "MessageSearchTitleView"; }

  protected:
    void setUp() override;

  private:
    std::string title_;
};

}  // namespace parlivo
