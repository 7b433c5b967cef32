#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/BaseView.h"
#include "platform/core/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "study/grammar/SectionInfo.h"

namespace parlivo {

// The grammar library's content: two pages side by side, chosen by the tabs "知识点" and
// "书册" or by swiping. The topics page lists the index's topics, the books page the six grade
// books; each section opens to show its sub-topics or modules, one open section per table.
class GrammarView : public BaseView, public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    static constexpr std::int64_t kNoSection = std::numeric_limits<std::int64_t>::max();
    using GotoDetail = std::function<void(const std::string& path)>;

    GrammarView();
    std::string kindName() const override { return "GrammarView"; }

    const std::vector<Value>& grammars() const { return grammars_; }
    // The topic nodes, each with "label", "path" and a "node" list; every topic starts closed.
    void setGrammars(std::vector<Value> grammars);
    void setGotoDetail(GotoDetail block) { gotoDetail_ = std::move(block); }

    const std::vector<SectionInfo>& kSectionInfos() const { return kSectionInfos_; }
    const std::vector<SectionInfo>& bSectionInfos() const { return bSectionInfos_; }
    std::int64_t kPreviousOpenedSection() const { return kPreviousOpenedSection_; }
    std::int64_t bPreviousOpenedSection() const { return bPreviousOpenedSection_; }
    const std::shared_ptr<ui::View>& moveLine() const { return moveLine_; }
    const std::shared_ptr<ui::Button>& selectedBtn() const { return selectedBtn_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::TableView>& kTableView() const { return kTableView_; }
    const std::shared_ptr<ui::TableView>& bTableView() const { return bTableView_; }

    void segmentSelect(ui::Button& sender);
    void changeSelect(const std::shared_ptr<ui::Button>& button);

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> tableView_viewForHeaderInSection(ui::TableView& tableView,
                                                               int section) override;
    void tableView_willDisplayCell_forRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                     const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  protected:
    void setUp() override;

  private:
    // One table's sections: their open states, the open one and the table.
    struct Sections {
        std::vector<SectionInfo>& infos;
        std::int64_t& previousOpened;
        ui::TableView& table;
    };

    void layoutTopBar();
    void layoutTables();
    bool isTopics(const ui::TableView& tableView) const { return tableView.tag() == 0; }
    Sections sectionsOf(ui::TableView& tableView);
    // The rows section `section` has when open: its sub-topics or modules.
    int rowCount(const ui::TableView& tableView, std::int64_t section) const;
    // Opens `section` (closing the open one) or closes it, in one batch of table updates.
    void toggle(ui::TableView& tableView, bool open, std::int64_t section);
    void openTopicPage(std::int64_t section);
    void flipBook(std::int64_t section);

    std::vector<Value> grammars_;
    std::vector<std::pair<std::string, int>> moduleGrammars_;
    std::vector<SectionInfo> kSectionInfos_;
    std::vector<SectionInfo> bSectionInfos_;
    std::int64_t kPreviousOpenedSection_ = kNoSection;
    std::int64_t bPreviousOpenedSection_ = kNoSection;
    std::shared_ptr<ui::View> topBar_;
    std::shared_ptr<ui::View> moveLine_;
    std::shared_ptr<ui::Button> selectedBtn_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::TableView> kTableView_;
    std::shared_ptr<ui::TableView> bTableView_;
    GotoDetail gotoDetail_;
};

}  // namespace parlivo
