#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

namespace parlivo {

// The voice screens' drop-down of the page menu's voice actions: a narrow list near the top of
// the screen on a bubble, the current action selected, over a screen-sized view without a
// background. A chosen row is reported, then the list goes; a touch elsewhere cancels it.
class PopActionSelectView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    static constexpr double kRowHeight = 40;

    explicit PopActionSelectView(std::int32_t selectedIndex);
    // initWithSelectedIndex: the actions are the shared voice settings' at this moment.
    static std::shared_ptr<PopActionSelectView> create(std::int32_t selectedIndex) {
        return ui::make<PopActionSelectView>(selectedIndex);
    }
    std::string kindName() const override { return "PopActionSelectView"; }

    const std::vector<std::string>& actions() const { return actions_; }
    void setSelectedActionAtIndex(std::function<void(int)> block) {
        selectedActionAtIndex_ = std::move(block);
    }
    void setSelectCanceled(std::function<void()> block) { selectCanceled_ = std::move(block); }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::ImageView>& bubble() const { return bubble_; }

    // On top of the view's subviews.
    void showInView(const std::shared_ptr<ui::View>& view);
    void dismss();

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void touchesBegan_withEvent(const ui::Touch& touch) override;

  protected:
    void setUp() override;

  private:
    const std::int32_t selectedIndex_;
    std::vector<std::string> actions_;
    std::function<void(int)> selectedActionAtIndex_;
    std::function<void()> selectCanceled_;
    std::shared_ptr<ui::ImageView> bubble_;
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace parlivo
