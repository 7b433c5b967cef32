/*
 * Loads a voice item from its package files and works out where its recordings lie on disk.
 * parseVoice builds the roles and sentences, adds the texts by matching block names, then replaces
 * the relative paths with disk paths. Raw and best recordings are named by a hash of folder, mode
 * index and row, so the same action and row lead to the same file without any stored table.
 * audio_PCMtoMP3 turns a finished raw recording into an MP3 and deletes the raw file only once the
 * MP3 is completely written.
 */
#include "voice/data/VoiceParser.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <lame/lame.h>
#include <sys/stat.h>

#include "foundation/text/NSStringAES.h"
#include "library/BookFolder.h"
#include "library/BookPackageFiles.h"
#include "platform/core/Text.h"
#include "platform/core/TextOccurrences.h"
#include "voice/RecordingFolders.h"
#include "voice/data/VoiceActionNames.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;

// A block of "Vmain.xml": the last "[*file*]" and "[*text*]" lines in it, if any.
struct TextBlock {
    // Absent when the block has no file line, so such a block matches no sentence; a bare marker
    // gives an empty name, which does match an empty key.
    std::optional<std::string> file;
    std::string text;
};

constexpr std::string_view kFileLine = "[*file*]";
constexpr std::string_view kTextLine = "[*text*]";

// Lines end at line feeds only, so a carriage return stays in the line it ends.
std::vector<TextBlock> textBlocks(std::string_view contents) {
    std::vector<TextBlock> blocks;
    // What follows the last end marker becomes a block too; if it holds only a line feed, it has
    // no file and joins nothing.
    for (const auto& part : text::componentsSeparatedByString(contents, "[*end*]")) {
        TextBlock block;
        for (const auto& line : text::componentsSeparatedByString(part, "\n")) {
            if (line.starts_with(kFileLine)) {
                block.file = line.substr(kFileLine.size());
            } else if (line.starts_with(kTextLine)) {
                block.text = line.substr(kTextLine.size());
            }
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

void joinTexts(std::vector<ModelSentence>& sentences, const std::vector<TextBlock>& blocks) {
    for (auto& sentence : sentences) {
        // A netFile of "net\a1.xml" looks for the block whose file line reads "[*file*]a1.xml".
        // The comparison is exact, including case and spaces.
        const auto key = text::replacingOccurrences(sentence.netFile, "net\\", "");
        for (const auto& block : blocks) {
            if (block.file == key) {
                sentence.text = block.text;  // the last matching block wins
            }
        }
    }
}

std::string slashed(const std::string& relativePath) {
    return text::replacingOccurrences(relativePath, "\\", "/");
}

std::string recordingKey(const ModelContentMenuAction& action, std::int32_t row) {
    // Row 3 of "自读" in folder "u1" gives "u1/1/3". Changing this format or the order of the modes
    // would cut existing recordings off from their rows.
    return text::format("%s/%d/%d", action.fileName.c_str(), voiceActionIndex(action.name), row);
}

void makeFolder(const std::string& folder) {
    std::error_code ignored;  // a folder that cannot be made fails the recording or copy later
    fs::create_directories(folder, ignored);
}

// --- MP3 encoding ---

constexpr long kRecordingHeaderBytes = 4096;
// A frame is two 16-bit samples, so one read takes up to 32768 bytes, and the output buffer comes
// to 10240 + 7200 = 17440 bytes.
constexpr int kFramesPerRead = 8192;
// What LAME asks of an output buffer for n frames: 1.25 n + 7200 bytes; a flush fits as well.
constexpr int kMp3BufferBytes = kFramesPerRead * 5 / 4 + 7200;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct EncoderCloser {
    void operator()(lame_global_flags* encoder) const { lame_close(encoder); }
};
using Encoder = std::unique_ptr<lame_global_flags, EncoderCloser>;

// 8 kHz input, constant bit rate, everything else as the encoder chooses (two channels).
Encoder newEncoder() {
    Encoder encoder(lame_init());
    // The settings must precede lame_init_params, which applies them. On failure the unique_ptr
    // closes the half-configured encoder.
    if (!encoder || lame_set_in_samplerate(encoder.get(), 8000) < 0 ||
        lame_set_VBR(encoder.get(), vbr_off) < 0 || lame_init_params(encoder.get()) < 0) {
        return nullptr;
    }
    return encoder;
}

bool writeAll(std::FILE* output, const unsigned char* bytes, int count) {
    // Takes LAME's return value directly: a negative one is an error code and fails, while 0 means
    // the encoder is still buffering and succeeds.
    return count >= 0 &&
           std::fwrite(bytes, 1, static_cast<std::size_t>(count), output) == static_cast<std::size_t>(count);
}

// A recording cut off inside its header was never finished: it has no samples to trust, and
// encoding it would give silence that looks like a reading.
bool holdsItsWholeHeader(std::FILE* input) {
    struct stat status {};
    return ::fstat(fileno(input), &status) == 0 && status.st_size >= kRecordingHeaderBytes;
}

// Encodes the samples after the header; false on any failure of reading, encoding or writing.
bool encodeSamples(std::FILE* input, File output) {
    // The output is owned here, so every early return closes it before the caller removes the
    // partial file.
    const Encoder encoder = newEncoder();
    if (!encoder || std::fseek(input, kRecordingHeaderBytes, SEEK_SET) != 0) {
        return false;
    }
    std::vector<short> samples(static_cast<std::size_t>(kFramesPerRead) * 2);
    std::vector<unsigned char> mp3(kMp3BufferBytes);
    for (;;) {
        // Whole frames are counted, so 10 leftover bytes count as 2 frames and the last 2 bytes
        // are dropped.
        const auto frames = std::fread(samples.data(), 2 * sizeof(short), kFramesPerRead, input);
        if (frames == 0) {
            break;
        }
        const int written = lame_encode_buffer_interleaved(
            encoder.get(), samples.data(), static_cast<int>(frames), mp3.data(), kMp3BufferBytes);
        if (!writeAll(output.get(), mp3.data(), written)) {
            return false;
        }
    }
    // A count of 0 means either end of file or a read error; only this check keeps a half-read
    // recording from passing as complete.
    if (std::ferror(input)) {
        return false;
    }
    // LAME holds back samples between calls, so without the flush the end of the reading would be
    // missing.
    const int flushed = lame_encode_flush(encoder.get(), mp3.data(), kMp3BufferBytes);
    // Closing can still fail while buffered bytes are written, so its result counts. release()
    // keeps the deleter from closing the file a second time.
    return writeAll(output.get(), mp3.data(), flushed) && std::fclose(output.release()) == 0;
}

}  // namespace

ModelVoice VoiceParser::parseVoice(const ModelContentMenuAction& action) {
    if (!bookfolder::isSafePathComponent(action.bid)) {
        return {};
    }
    const auto dictionary = BookPackageFiles::readDictionary(filePathWithAction_suffix(action, "data.xml"));
    ModelVoice voice = dictionary ? ModelVoice::initWithDict(*dictionary) : ModelVoice();
    // Without the texts the sentences still keep their roles and recordings.
    if (const auto texts = BookPackageFiles::readText(filePathWithAction_suffix(action, "Vmain.xml"))) {
        joinTexts(voice.sentenceList, textBlocks(*texts));
    }
    for (auto& sentence : voice.sentenceList) {
        sentence.soundFilePath = filePathWithAction_suffix(action, slashed(sentence.soundFile));
    }
    for (auto& role : voice.roleList) {
        role.imageFilePath = filePathWithAction_suffix(action, slashed(role.imageFile));
    }
    return voice;
}

std::string VoiceParser::filePathWithAction_suffix(const ModelContentMenuAction& action,
                                                   const std::string& suffix) {
    if (!bookfolder::isSafePathComponent(action.bid)) {
        return {};
    }
    const auto logicalPath = text::format("data/%s/voice/%s/%s", action.moduleName.c_str(),
                                          action.fileName.c_str(), suffix.c_str());
    return BookPackageFiles::unitFilePath(action.bid, action.moduleName, logicalPath).value_or("");
}

std::string VoiceParser::recordFilePathWithAction_row(const ModelContentMenuAction& action,
                                                      std::int32_t row) {
    const auto folder = recordingfolders::workingRecordingsFolder();
    makeFolder(folder);
    // ".pcm" is part of the hashed text, so the file itself has no extension.
    return folder + "/" + NSStringAES::MD5String(recordingKey(action, row) + ".pcm");
}

std::string VoiceParser::bestScoreFilePathWithAction_row(const ModelContentMenuAction& action,
                                                         std::int32_t row) {
    if (!bookfolder::isSafePathComponent(action.bid)) {
        return {};
    }
    const auto folder = recordingfolders::bestRecordingsFolder(action.bid, action.moduleName);
    if (!folder) {
        return {};
    }
    makeFolder(*folder);
    // No separator is added here, so the folder text has to end with one.
    return *folder + bestScoreFileNameWithAction_row(action, row);
}

std::string VoiceParser::bestScoreFileNameWithAction_row(const ModelContentMenuAction& action,
                                                         std::int32_t row) {
    return NSStringAES::MD5String(recordingKey(action, row)) + ".mp3";
}

std::string VoiceParser::audio_PCMtoMP3(const std::string& path) {
    const File input(std::fopen(path.c_str(), "rb"));
    // Checked before the output is opened, so a refused recording neither creates nor truncates an
    // MP3.
    if (!input || !holdsItsWholeHeader(input.get())) {
        return {};
    }
    const std::string mp3Path = path + ".mp3";
    File output(std::fopen(mp3Path.c_str(), "wb"));
    if (!output) {
        return {};
    }
    std::error_code ignored;
    if (!encodeSamples(input.get(), std::move(output))) {
        fs::remove(mp3Path, ignored);
        return {};
    }
    // Reached only after the MP3 has been closed successfully. A failed removal is ignored, and
    // the MP3's path is still the answer.
    fs::remove(path, ignored);
    return mp3Path;
}

}  // namespace parlivo
