#include "platform/widgets/RemoteImage.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/core/DispatchQueue.h"
#include "platform/core/FileIo.h"
#include "platform/core/SingleInstance.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Image.h"

namespace parlivo {

namespace {

std::atomic<int> inFlight{0};

// The client and the address each view asked for last, by view (read and written on the main
// thread only); one instance, so that tests can let the client's connections go.
struct RemoteImageState {
    HttpClient client;
    std::map<const ui::ImageView*, std::string> latestRequests;
};

std::shared_ptr<RemoteImageState> state() {
    return SingleInstance<RemoteImageState>::get();
}

}  // namespace

void RemoteImage::setImage(const std::shared_ptr<ui::ImageView>& view, const std::string& url) {
    if (!view) {
        return;
    }
    state()->latestRequests[view.get()] = url;
    if (!url.starts_with("http://") && !url.starts_with("https://")) {
        return;
    }
    ++inFlight;
    auto image = std::make_shared<ui::ImagePtr>();
    state()->client.download(
        url, {.progress = {},
              .destination =
                  [image](const std::string& temporaryPath, const std::shared_ptr<HttpTask>&) {
                      if (const auto bytes = fileio::readFile(temporaryPath)) {
                          *image = ui::Image::imageWithData(Data(bytes->begin(), bytes->end()));
                      }
                      return std::string();
                  },
              .completion =
                  [weakView = std::weak_ptr<ui::ImageView>(view), url, image](
                      const std::shared_ptr<HttpTask>&, const std::optional<HttpError>&) {
                      DispatchQueue::main()->async([weakView, url, image] {
                          --inFlight;
                          const auto view = weakView.lock();
                          const auto current = state();
                          auto& requests = current->latestRequests;
                          const auto latest = view ? requests.find(view.get()) : requests.end();
                          if (latest == requests.end() || latest->second != url) {
                              return;
                          }
                          requests.erase(latest);
                          if (*image) {
                              view->setImage(*image);
                          }
                      });
                  }});
}

int RemoteImage::pending() {
    return inFlight.load();
}

}  // namespace parlivo
