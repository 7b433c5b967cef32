#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"

namespace parlivo {

// Loads a picture from an address into an image view: fetched and decoded off the main thread,
// shown on the main queue. The view's latest request wins: a reused cell whose view was asked
// for another picture since never shows the late one, and a view that is gone takes nothing.
// No placeholder: the view keeps what it showed until the picture arrives; an address that is
// not http(s) or a failed fetch changes nothing.
class RemoteImage {
  public:
    static void setImage(const std::shared_ptr<ui::ImageView>& view, const std::string& url);
    // Requests started and not yet settled: 0 once every picture has arrived or failed.
    static int pending();
};

}  // namespace parlivo
