#pragma once

#include <string>

#include "platform/ui/View.h"

namespace parlivo {

// The base of many content views: the main background colour and tips over itself.
class BaseView : public ui::View {
  public:
    explicit BaseView(const ui::Rect& frame = {});

    void showSuccessTips(const std::string& text);
    void showFailedTips(const std::string& text);
};

}  // namespace parlivo
