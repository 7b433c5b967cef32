#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "messaging/conversations/KOVAListHeaderDelegate.h"
#include "platform/im/ImLoginService.h"
#include "platform/ui/View.h"

namespace parlivo {

namespace ui {
class Control;
}

// A stack of optional rows above a list, at most one per row type, in ascending type order:
// 1 a text (the network state), 3 the account's other devices. A row with no text goes.
class KOVAListHeader : public ui::View {
  public:
    enum RowType : int { kTextRow = 1, kNetStatusRow = 2, kClientsRow = 3 };
    // A text for row type 1, a login step for type 2, the other devices for type 3.
    using RowValue = std::variant<std::string, int, std::vector<ImLoginClient>>;

    using View::View;
    std::string kindName() const override { return "KOVAListHeader"; }

    std::shared_ptr<KOVAListHeaderDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<KOVAListHeaderDelegate> delegate) { delegate_ = std::move(delegate); }

    // Fills the row of the type from the value, then sizes the header to its rows.
    void refreshWithType_value(int rowType, const RowValue& value);
    void refreshWithCommonText(const std::string& text);
    void refreshWithNetStatus(int loginStep);
    void refreshWithClients(const std::vector<ImLoginClient>& clients);
    // Shows the text in the row of the type, making the row from the class name when there is
    // none; an empty text removes the row.
    void addRow_content_viewClassName(int rowType, const std::string& content,
                                      const std::string& viewClassName);
    void didSelectRow(const ui::Control& row);
    static std::optional<ui::Color> fillBackgroundColor(int rowType);

    // Keeps the width; as high as its rows.
    ui::Size sizeThatFits(ui::Size size) const override;
    void layoutSubviews() override;

  private:
    std::shared_ptr<ui::View> rowOfType(int rowType) const;

    std::weak_ptr<KOVAListHeaderDelegate> delegate_;
};

}  // namespace parlivo
