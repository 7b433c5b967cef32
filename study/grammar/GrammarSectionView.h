#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewHeaderFooterView.h"

namespace parlivo {

// The header of a grammar library section: a toggle button that expands or collapses it and
// the title, whose tap goes to `sectionTapped`.
class GrammarSectionView : public ui::TableViewHeaderFooterView {
  public:
    using SectionTapped = std::function<void(std::int64_t section)>;
    using ToggleWithAction = std::function<void(bool open, std::int64_t section)>;

    explicit GrammarSectionView(std::string reuseIdentifier);
    std::string kindName() const override { return "GrammarSectionView"; }

    const std::shared_ptr<ui::Label>& grammarLabel() const { return grammarLabel_; }
    const std::shared_ptr<ui::Button>& toggleBtn() const { return toggleBtn_; }
    std::int64_t section() const { return section_; }
    void setSection(std::int64_t section) { section_ = section; }
    void setSectionTapped(SectionTapped block) { sectionTapped_ = std::move(block); }
    void setToggleWithAction(ToggleWithAction block) { toggleWithAction_ = std::move(block); }

    // Flips the toggle and asks for the new state.
    void toggleAction(ui::Button& sender);
    void tappedInView();

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::Label> grammarLabel_;
    std::shared_ptr<ui::Button> toggleBtn_;
    std::int64_t section_ = 0;
    SectionTapped sectionTapped_;
    ToggleWithAction toggleWithAction_;
};

}  // namespace parlivo
