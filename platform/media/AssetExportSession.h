#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/CallLog.h"

namespace parlivo {

// The export presets and file types the application asks for.
inline constexpr const char* kAssetExportPresetMediumQuality = "medium";
inline constexpr const char* kAssetExportFileTypeMPEG4 = "mpeg4";

// The platform's export of a movie file as another file, on a thread of its own. Nothing is
// converted: an export that completes copies the input file to the output (a file address is
// its path). By default it completes when the input can be read and no file is at the output
// yet, and fails otherwise; tests and the device can choose how the next exports end. While it
// runs, and until its handler has returned, it is a party of BusyRegistry, so a test's
// waitForIdle waits for the handler.
class AssetExportSession : public std::enable_shared_from_this<AssetExportSession> {
  public:
    enum class Status { Unknown, Waiting, Exporting, Completed, Failed, Cancelled };
    using Handler = std::function<void()>;

    static std::shared_ptr<AssetExportSession> exportSessionWithAsset_presetName(std::string inputURL,
                                                                                 std::string presetName);

    const std::string& inputURL() const { return inputURL_; }
    const std::string& presetName() const { return presetName_; }
    // Set before the export starts.
    void setOutputURL(std::string outputURL) { outputURL_ = std::move(outputURL); }
    const std::string& outputURL() const { return outputURL_; }
    void setOutputFileType(std::string fileType) { outputFileType_ = std::move(fileType); }
    const std::string& outputFileType() const { return outputFileType_; }
    void setShouldOptimizeForNetworkUse(bool optimize) { shouldOptimizeForNetworkUse_ = optimize; }
    bool shouldOptimizeForNetworkUse() const { return shouldOptimizeForNetworkUse_; }

    // Starts the export once; the handler runs on the export's thread when it has ended.
    void exportAsynchronouslyWithCompletionHandler(Handler handler);
    // An export that has not ended yet ends cancelled.
    void cancelExport();
    Status status() const;
    // Why the export failed; empty otherwise.
    std::string error() const;

    // The end state of every following export (Completed still needs the copy to succeed);
    // none: the default.
    static void setEndStateForTesting(std::optional<Status> status);
    // Every export's start, in order.
    static CallLog& callLog();

  private:
    AssetExportSession(std::string inputURL, std::string presetName)
        : inputURL_(std::move(inputURL)), presetName_(std::move(presetName)) {}
    void run(const Handler& handler);
    // Copies the input to the output; the failure, if any.
    std::optional<std::string> copyToOutput() const;

    const std::string inputURL_;
    const std::string presetName_;
    std::string outputURL_;
    std::string outputFileType_;
    bool shouldOptimizeForNetworkUse_ = false;

    mutable std::mutex mutex_;
    Status status_ = Status::Unknown;
    bool cancelled_ = false;
    std::string error_;
};

}  // namespace parlivo
