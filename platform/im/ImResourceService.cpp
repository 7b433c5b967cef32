/*
 * Moves message files over HTTP, each transfer known by its local path. A call first passes the
 * service's check, then goes to one HTTP client shared by all transfers, and track() files the
 * task with a cancel flag that its handlers also hold. cancelTask() raises that flag before
 * stopping the task, so a handler that runs afterwards stays silent. Completions go back through
 * the door, which may hold them; progress does not.
 */
#include "platform/im/ImResourceService.h"

#include <filesystem>

#include "platform/core/FileIo.h"
#include "platform/core/Settings.h"
#include "platform/im/ImServiceWork.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpTask.h"

namespace parlivo {

namespace {

// An HTTP status is kept as the error's code, so a 404 reply gives 404. A status of 0 becomes
// kImErrorNotConnected, so a failed transfer is never reported with code 0.
ImError transferError(const HttpError& error) {
    const int status = error.statusCode();
    return ImError{status != 0 ? status : kImErrorNotConnected, error.description};
}

// Runs the completion on the main loop's next turn, as a reply would come (held while the door
// holds answers).
template <class Completion, class... Arguments>
void answer(ImServiceDoor& door, const std::string& operation, const Completion& completion,
            Arguments... arguments) {
    // Completion and arguments are captured by value, because the reply runs after the caller's
    // frame is gone.
    door.answer(operation, [completion, arguments...] {
        if (completion) {
            completion(arguments...);
        }
    });
}

}  // namespace

ImResourceService::ImResourceService(std::shared_ptr<ImServiceDoor> door)
    : ImClientService(std::move(door)) {}

// Defined here, where HttpClient is a complete type: the header only declares it, and the
// unique_ptr needs the full definition to delete it.
ImResourceService::~ImResourceService() = default;

HttpClient& ImResourceService::http() {
    // Made on the first transfer: most clients never move a file.
    std::lock_guard lock(mutex_);
    // Under the lock, two first transfers on different threads still make one client. The returned
    // reference outlives the lock because http_ is never replaced once set.
    if (!http_) {
        // The addresses come from peers' messages: a few redirects, never off their host.
        HttpClientConfiguration configuration;
        configuration.redirects = kSameHostRedirects;
        http_ = std::make_unique<HttpClient>(configuration);
    }
    return *http_;
}

void ImResourceService::upload(const std::string& filepath, ImUploadCompletion completion) {
    callLog_.record("upload", {std::filesystem::path(filepath).filename().string()});
    // Checked before the file is read, so a refused call costs no disk access.
    if (auto error = door_->service().checkCall("upload")) {
        answer(*door_, "upload", completion, std::string(), std::optional<ImError>(error));
        return;
    }
    std::optional<std::string> contents;
    try {
        contents = fileio::readFile(filepath);
    } catch (const std::exception&) {
        // A read that throws ends like missing contents, in the kImErrorBadFile reply below.
        contents.reset();
    }
    if (filepath.empty() || !contents) {
        answer(*door_, "upload", completion, std::string(),
               std::optional<ImError>(ImError{kImErrorBadFile, "no file to upload"}));
        return;
    }
    MultipartFile file{"file", std::filesystem::path(filepath).filename().string(),
                       "application/octet-stream", Data(contents->begin(), contents->end())};
    // Shared by the handlers and the running_ entry; atomic because cancelTask() may raise it on
    // another thread than the one reading it.
    const auto cancelled = std::make_shared<std::atomic<bool>>(false);
    // The handlers capture the door and not `this`, so they touch no member of this service.
    const auto task = http().postMultipart(
        Settings::shared().text(kImUploadUrlSetting, kImUploadUrlBuiltIn), Value::object(), {std::move(file)},
        [door = door_, completion, cancelled](const auto&, const HttpReply& reply) {
            if (*cancelled) {
                return;
            }
            const auto* json = std::get_if<Value>(&reply);
            // The order matters: the reply must be JSON, an object and hold "url" before it is
            // indexed, and a string before it is read as one. Both {"url": 5} and {"url": ""} end
            // in kImErrorBadReply.
            const bool hasUrl = json != nullptr && json->is_object() && json->contains("url") &&
                                (*json)["url"].is_string() && !(*json)["url"].get<std::string>().empty();
            if (completion) {
                // The address is copied out of the reply, since a held answer runs after the reply
                // is gone.
                door->answerHere("upload", [completion,
                                            url = hasUrl ? (*json)["url"].get<std::string>() : ""] {
                    url.empty() ? completion({}, ImError{kImErrorBadReply, "the upload reply names no file"})
                                : completion(url, std::nullopt);
                });
            }
        },
        [door = door_, completion, cancelled](const auto&, const HttpError& error) {
            // If stopping the task is itself reported as an error, the flag keeps it from the
            // completion.
            if (completion && !*cancelled) {
                door->answerHere("upload",
                                 [completion, error = transferError(error)] { completion({}, error); });
            }
        });
    track(filepath, task, cancelled);
}

void ImResourceService::download(const std::string& url, const std::string& filepath, ImProgress progress,
                                 ImDownloadCompletion completion) {
    callLog_.record("download", {std::filesystem::path(filepath).filename().string()});
    if (auto error = door_->service().checkCall("download")) {
        answer(*door_, "download", completion, std::optional<ImError>(error));
        return;
    }
    HttpClient::DownloadHandlers handlers;
    handlers.destination = [filepath](const std::string&, const auto&) {
        std::error_code ignored;
        // The error_code form keeps a failure to make the folder from throwing inside the client's
        // callback.
        std::filesystem::create_directories(std::filesystem::path(filepath).parent_path(), ignored);
        return filepath;
    };
    const auto cancelled = std::make_shared<std::atomic<bool>>(false);
    if (progress) {
        handlers.progress = [progress, cancelled](const DownloadProgress& moved) {
            // Without a known total there is no share to report, and a total of 0 would divide by
            // zero.
            if (moved.totalUnitCount <= 0) {
                return;
            }
            // The casts keep the fraction: 512 of 2048 units gives 0.25.
            const auto share =
                static_cast<float>(moved.completedUnitCount) / static_cast<float>(moved.totalUnitCount);
            // The flag is read when the posted work runs, so a share queued before a cancel is
            // dropped too.
            postServiceWork("download progress", [progress, cancelled, share] {
                if (!*cancelled) {
                    progress(share);
                }
            });
        };
    }
    handlers.completion = [door = door_, completion, cancelled, filepath](
                              const auto&, const std::optional<HttpError>& error) {
        if (*cancelled) {
            std::error_code ignored;
            std::filesystem::remove(filepath, ignored);  // it may have finished as it was cancelled
            return;
        }
        if (completion) {
            door->answerHere("download",
                             [completion, error = error ? std::optional<ImError>(transferError(*error))
                                                        : std::optional<ImError>()] { completion(error); });
        }
    };
    track(filepath, http().download(url, std::move(handlers)), cancelled);
}

void ImResourceService::track(const std::string& filepath, const std::shared_ptr<HttpTask>& task,
                              const CancelFlag& cancelled) {
    std::lock_guard lock(mutex_);
    // The handlers never touch running_, so a finished transfer stays listed until the next one
    // starts or cancelTask() takes it out.
    std::erase_if(running_, [](const auto& entry) {
        return !entry.second.task || entry.second.task->state() != HttpTask::State::Running;
    });
    running_[filepath] = Running{task, cancelled};
}

void ImResourceService::cancelTask(const std::string& filepath) {
    callLog_.record("cancelTask", {std::filesystem::path(filepath).filename().string()});
    // The entry is taken out under the lock but cancelled after it is released, so whatever
    // cancel() sets off can take the mutex.
    Running found;
    {
        std::lock_guard lock(mutex_);
        const auto entry = running_.find(filepath);
        if (entry == running_.end()) {
            return;
        }
        found = entry->second;
        running_.erase(entry);
    }
    *found.cancelled = true;
    if (found.task) {
        found.task->cancel();
    }
}

}  // namespace parlivo
