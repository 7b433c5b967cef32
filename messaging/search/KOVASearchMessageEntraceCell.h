#pragma once

#include "messaging/search/KOVASearchObjectRefresh.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {

// The entrance row of a search display: "搜索：“<keyword>”" in blue; choosing it searches.
class KOVASearchMessageEntraceCell : public ui::TableViewCell, public KOVASearchObjectRefresh {
  public:
    // The reuse identifier the search tables register this cell under.
    static constexpr const char* kReuseIdentifier = "entrance";

    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "KOVASearchMessageEntraceCell"; }

    void refresh(const KOVASearchLocalHistoryObject& object) override;
    void layoutSubviews() override;

  protected:
    void setUp() override;
};

}  // namespace parlivo
