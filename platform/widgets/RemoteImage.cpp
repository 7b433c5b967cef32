/*
 * Fetches pictures over HTTP and hands them to image views or button backgrounds, dropping
 * whatever a target no longer wants. Each public setter shows its placeholder, then calls the
 * shared loader with callbacks that hold the target weakly. The loader notes the address as the
 * target's latest, downloads and decodes, and returns to the main queue, where the result is
 * applied only if that address is still the latest. The map of latest addresses has no lock, so
 * the setters must be called on the main thread.
 */
#include "platform/widgets/RemoteImage.h"

#include <atomic>
#include <cstdint>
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

// Raised when a load starts and lowered on the main queue when it settles, superseded loads
// included. It is atomic, so a reader needs no lock.
std::atomic<int> inFlight{0};

// A target: the view, and the button state for a background (0 for an image view).
using TargetKey = std::pair<const ui::View*, unsigned>;

HttpClientConfiguration pictureClientConfiguration() {
    HttpClientConfiguration configuration;
    configuration.redirects = kSameHostRedirects;
    configuration.maxBodyBytes = RemoteImage::kMaxBytes;
    return configuration;
}

// The client and the address each target asked for last (read and written on the main thread
// only); one instance, so that tests can let the client's connections go.
struct RemoteImageState {
    HttpClient client{pictureClientConfiguration()};
    std::map<TargetKey, std::string> latestRequests;
};

std::shared_ptr<RemoteImageState> remoteImageState() {
    return SingleInstance<RemoteImageState>::get();
}

// Puts the picture (when there is one) on the target while the target lives.
using Apply = std::function<void(const ui::ImagePtr& image)>;
// Reports a download's bytes to the target while it lives.
using ApplyProgress = std::function<void(std::int64_t received, std::int64_t expected)>;

// Whether `url` is still what the target asked for last (main thread).
bool isLatest(const TargetKey& key, const std::string& url) {
    // The key is a bare pointer used only for comparison and never dereferenced. Whether the view
    // still lives is decided by the weak pointer inside the callback.
    const auto state = remoteImageState();
    const auto& requests = state->latestRequests;
    const auto latest = requests.find(key);
    return latest != requests.end() && latest->second == url;
}

void load(const TargetKey& key, const std::string& url, Apply apply, ApplyProgress applyProgress = {}) {
    // Replaces the target's previous address, which is what makes an older load stale: its
    // download still runs to the end, but its result is dropped. For A followed by B on one view,
    // A's completion finds B here and returns.
    remoteImageState()->latestRequests[key] = url;
    ++inFlight;
    if (!url.starts_with("http://") && !url.starts_with("https://")) {
        // Peers choose some of these addresses: no other scheme is ever fetched, it fails.
        DispatchQueue::main()->async([key, url, apply = std::move(apply)] {
            --inFlight;
            if (isLatest(key, url)) {
                remoteImageState()->latestRequests.erase(key);
                apply(nullptr);
            }
        });
        return;
    }
    std::function<void(const DownloadProgress&)> progress;
    if (applyProgress) {
        progress = [key, url, applyProgress = std::move(applyProgress)](const DownloadProgress& reported) {
            // The report is copied into the main-queue block, because the map and the target
            // belong to the main thread. A report that runs after the load has settled finds no
            // entry and is ignored.
            DispatchQueue::main()->async([key, url, applyProgress, reported] {
                if (isLatest(key, url)) {
                    applyProgress(reported.completedUnitCount, reported.totalUnitCount);
                }
            });
        };
    }
    // Shared between the two download callbacks: the first stores the decoded picture, the second
    // carries it to the main queue. It stays null when no file was delivered or the file could not
    // be read.
    auto image = std::make_shared<ui::ImagePtr>();
    remoteImageState()->client.download(
        url, {.progress = std::move(progress),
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
                          // Counted down before the staleness check, otherwise superseded loads
                          // would stay pending for good.
                          --inFlight;
                          if (!isLatest(key, url)) {
                              return;
                          }
                          // Erased before the callback runs, so a new request made from inside the
                          // callback records its own entry and keeps it.
                          remoteImageState()->latestRequests.erase(key);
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
    // State 0 fills the second half of the key, as an image view has just one picture to track.
    load({view.get(), 0}, url, [weakView = std::weak_ptr<ui::ImageView>(view)](const ui::ImagePtr& image) {
        if (const auto target = weakView.lock(); target && image) {
            target->setImage(image);
        }
    });
}

void RemoteImage::setImageWithProgress(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                                       const std::string& placeholder, Progress progress,
                                       Completed completed) {
    if (!view) {
        return;
    }
    if (!placeholder.empty()) {
        view->setImage(ui::Image::imageNamed(placeholder));
    }
    const std::weak_ptr<ui::ImageView> weakView = view;
    load(
        {view.get(), 0}, url,
        [weakView, completed = std::move(completed)](const ui::ImagePtr& image) {
            const auto target = weakView.lock();
            if (!target) {
                return;
            }
            if (image) {
                target->setImage(image);
            }
            // Called for a null picture too, so the caller learns of a failure; only a view that
            // is gone or a newer request keeps it silent.
            if (completed) {
                completed(image);
            }
        },
        [weakView, progress = std::move(progress)](std::int64_t received, std::int64_t expected) {
            if (progress && weakView.lock()) {
                progress(received, expected);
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
    // The state is part of the key, so loads for two states of one button run side by side without
    // superseding each other.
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
