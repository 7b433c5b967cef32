#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace parlivo {

// Loads a picture from an address into an image view or a button's background: fetched and
// decoded off the main thread, shown on the main queue. The target's latest request wins: a
// reused cell whose view was asked for another picture since never shows the late one, and a
// target that is gone takes nothing. A placeholder (an image resource's name; none when empty)
// is shown at once; without one the target keeps what it showed until the picture arrives. An
// address that is not http(s) or a failed fetch leaves what is shown. Peers choose some of the
// addresses: a fetch follows redirects on the address's own server only (kSameHostRedirects),
// and fails past kMaxBytes.
class RemoteImage {
  public:
    // Larger than any photo a phone takes and sends.
    static constexpr std::int64_t kMaxBytes = 8 << 20;

    static void setImage(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                         const std::string& placeholder = "");
    using Progress = std::function<void(std::int64_t received, std::int64_t expected)>;
    using Completed = std::function<void(const ui::ImagePtr& image)>;
    // As setImage, telling the caller on the main thread while the view lives and the request
    // is its latest: the bytes received and expected (-1 while unknown) as they come, then the
    // picture, or null for a failed fetch or an address that is not http(s). The picture is
    // never written to disk.
    static void setImageWithProgress(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                                     const std::string& placeholder, Progress progress, Completed completed);
    static void setBackgroundImage(const std::shared_ptr<ui::Button>& button, unsigned state,
                                   const std::string& url, const std::string& placeholder = "");
    // Requests started and not yet settled: 0 once every picture has arrived or failed.
    static int pending();
};

}  // namespace parlivo
