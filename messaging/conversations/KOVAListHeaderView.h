#pragma once

#include <string>

namespace parlivo {

// A row of KOVAListHeader: it shows the text the header gives it.
class KOVAListHeaderView {
  public:
    virtual ~KOVAListHeaderView() = default;
    virtual void setContentText(const std::string& text) = 0;
};

}  // namespace parlivo
