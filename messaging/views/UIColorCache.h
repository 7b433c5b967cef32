#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

namespace parlivo {

// One-colour images by colour, made once and kept for the run.
class UIColorCache {
  public:
    static std::shared_ptr<UIColorCache> sharedCache();

    // None for no colour or a colour not cached.
    ui::ImagePtr image(const std::optional<ui::Color>& color) const;
    void setImage_forColor(ui::ImagePtr image, const ui::Color& color);

  private:
    mutable std::mutex mutex_;
    std::map<std::string, ui::ImagePtr> colorImageCache_;  // by the colour's hex text
};

}  // namespace parlivo
