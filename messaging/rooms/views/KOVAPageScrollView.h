#pragma once

#include <string>

#include "platform/ui/ScrollView.h"

namespace parlivo {

// The scroll view of a page view.
class KOVAPageScrollView : public ui::ScrollView {
  public:
    using ui::ScrollView::ScrollView;
    std::string kindName() const override { return "KOVAPageScrollView"; }
};

}  // namespace parlivo
