#include "platform/widgets/RemoteImage.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "platform/core/DispatchQueue.h"
#include "platform/core/FileIo.h"
#include "platform/core/SingleInstance.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Image.h"

namespace parlivo {

namespace {

std::atomic<int> inFlight{0};

// A target: the view, and the button state for a background (0 for an image view).
using TargetKey = std::pair<const ui::View*, unsigned>;

// The client and the address each target asked for last (read and written on the main thread
// only); one instance, so that tests can let the client's connections go.
struct RemoteImageState {
    HttpClient client;
    std::map<TargetKey, std::string> latestRequests;
};

std::shared_ptr<RemoteImageState> remoteImageState() {
    return SingleInstance<RemoteImageState>::get();
}

// Puts the picture (when there is one) on the target while the target lives.
using Apply = std::function<void(const ui::ImagePtr& image)>;

void load(const TargetKey& key, const std::string& url, Apply apply) {
    remoteImageState()->latestRequests[key] = url;
    if (!url.starts_with("http://") && !url.starts_with("https://")) {
        return;
    }
    ++inFlight;
    auto image = std::make_shared<ui::ImagePtr>();
    remoteImageState()->client.download(
        url, {.progress = {},
              .destination =
                  [image](const std::string& temporaryPath, const std::shared_ptr<HttpTask>&) {
                      if (const auto bytes = fileio::readFile(temporaryPath)) {
                          *image = ui::Image::imageWithData(Data(bytes->begin(), bytes->end()));
                      }
                      return std::string();
                  },
              .completion =
                  [key, url, image, apply = std::move(apply)](const std::shared_ptr<HttpTask>&,
                                                              const std::optional<HttpError>&) {
                      DispatchQueue::main()->async([key, url, image, apply] {
                          --inFlight;
                          const auto current = remoteImageState();
                          auto& requests = current->latestRequests;
                          const auto latest = requests.find(key);
                          if (latest == requests.end() || latest->second != url) {
                              return;
                          }
                          requests.erase(latest);
                          // A failed or undecodable fetch leaves what the target shows.
                          apply(*image && !(*image)->isEmpty() ? *image : nullptr);
                      });
                  }});
}

}  // namespace

void RemoteImage::setImage(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                           const std::string& placeholder) {
    if (!view) {
        return;
    }
    if (!placeholder.empty()) {
        view->setImage(ui::Image::imageNamed(placeholder));
    }
    load({view.get(), 0}, url, [weakView = std::weak_ptr<ui::ImageView>(view)](const ui::ImagePtr& image) {
        if (const auto target = weakView.lock(); target && image) {
            target->setImage(image);
        }
    });
}

void RemoteImage::setBackgroundImage(const std::shared_ptr<ui::Button>& button, unsigned state,
                                     const std::string& url, const std::string& placeholder) {
    if (!button) {
        return;
    }
    if (!placeholder.empty()) {
        button->setBackgroundImage_forState(ui::Image::imageNamed(placeholder), state);
    }
    load({button.get(), state}, url,
         [weakButton = std::weak_ptr<ui::Button>(button), state](const ui::ImagePtr& image) {
             if (const auto target = weakButton.lock(); target && image) {
                 target->setBackgroundImage_forState(image, state);
             }
         });
}

int RemoteImage::pending() {
    return inFlight.load();
}

}  // namespace parlivo
