#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/ModelContentMenuAction.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace parlivo {

// The list of best scores laid over the voice screen: one row per sentence with the best score
// of the current mode as a coloured badge that plays the best recording, and the sentence's words
// in their scores' colours. It reads the stored scores each time it is shown.
class BestScoreView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    // The action is the voice screen's own, so its name is always the current mode.
    BestScoreView(std::vector<std::string> contents, std::shared_ptr<const ModelContentMenuAction> action);
    static std::shared_ptr<BestScoreView> initWithContents_action(
        std::vector<std::string> contents, std::shared_ptr<const ModelContentMenuAction> action) {
        return ui::make<BestScoreView>(std::move(contents), std::move(action));
    }
    ~BestScoreView() override;
    std::string kindName() const override { return "BestScoreView"; }

    // The close button: the replay stops and the list goes.
    void dismiss();
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    void tableView_willDisplayCell_forRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                     const ui::IndexPath& indexPath) override;

  protected:
    void setUp() override;
    void didMoveToSuperview() override;

  private:
    const std::vector<std::string> contents_;
    const std::shared_ptr<const ModelContentMenuAction> action_;
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace parlivo
