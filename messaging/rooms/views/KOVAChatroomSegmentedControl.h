#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace parlivo {

namespace ui {
class Button;
}

// A row of equal-width buttons of which one is selected. A tap on another segment selects it
// and runs the value-changed actions in the order they were added.
class KOVAChatroomSegmentedControl : public ui::View {
  public:
    using Action = std::function<void(KOVAChatroomSegmentedControl& sender)>;

    using ui::View::View;
    std::string kindName() const override { return "KOVAChatroomSegmentedControl"; }

    // Appends a segment.
    void insertSegmentWithTitle(const std::string& title);
    const std::vector<std::shared_ptr<ui::Button>>& segments() const { return segments_; }

    int selectedSegmentIndex() const { return selectedIndex_; }
    // Selects without running the actions.
    void setSelectedSegmentIndex(int index);

    void setBackgroundImage_forState_atIndex(ui::ImagePtr image, unsigned state, int index);
    void setTitleColor_forState_atIndex(std::optional<ui::Color> color, unsigned state, int index);
    void setFont_atIndex(const ui::Font& font, int index);

    // Only for exactly the value-changed event; other event masks register nothing. The action
    // runs while `target` lives; one added twice runs twice.
    void addTarget_action_forControlEvents(std::weak_ptr<const void> target, Action action, unsigned events);

    void layoutSubviews() override;

  private:
    struct Invocation {
        std::weak_ptr<const void> target;
        Action action;
    };

    void refresh();
    void onSegmentTouchUpInside(int tag);
    void invokeValueChangedAction();
    ui::Button* segmentAt(int index) const;

    std::vector<std::shared_ptr<ui::Button>> segments_;
    std::vector<Invocation> invocations_;
    int selectedIndex_ = 0;
};

}  // namespace parlivo
