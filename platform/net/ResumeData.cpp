/*
 * Converts resume data to and from a small JSON object, and keeps the same object as a note file
 * next to a partial download. Both ways back go through decode, which refuses anything without the
 * expected format mark. The length in a note is not used: fromNote measures the partial file
 * instead.
 */
#include "platform/net/ResumeData.h"

#include <filesystem>
#include <fstream>

#include "platform/core/FileIo.h"
#include "platform/core/Value.h"

namespace parlivo {

namespace {
constexpr const char* kFormat = "parlivo-resume-1";
constexpr const char* kNoteSuffix = ".note";
}  // namespace

Data ResumeData::encode() const {
    const Value fields = {{"format", kFormat},          {"url", url},
                          {"partialPath", partialPath}, {"length", length},
                          {"validator", validator},     {"totalLength", totalLength}};
    const std::string text = fields.dump();
    return Data(text.begin(), text.end());
}

std::optional<ResumeData> ResumeData::decode(const Data& bytes) {
    const Value fields = Value::parse(bytes.begin(), bytes.end(), nullptr, false);
    // Text that is not JSON parses to a discarded value, which is no object, so it is refused here
    // too.
    if (!fields.is_object() || fields.value("format", "") != kFormat) {
        return std::nullopt;
    }
    try {
        ResumeData data;
        data.url = fields.at("url").get<std::string>();
        data.partialPath = fields.at("partialPath").get<std::string>();
        data.length = fields.at("length").get<std::int64_t>();
        data.validator = fields.at("validator").get<std::string>();
        data.totalLength = fields.at("totalLength").get<std::int64_t>();
        // A missing field or one of the wrong type throws and ends in the catch below; these
        // values have the right type but cannot continue a download.
        if (data.url.empty() || data.length < 0) {
            return std::nullopt;
        }
        return data;
    } catch (const Value::exception&) {
        return std::nullopt;
    }
}

std::string ResumeData::notePath(const std::string& partialPath) {
    return partialPath + kNoteSuffix;
}

void ResumeData::writeNote() const {
    ResumeData note = *this;
    // The file keeps growing after the note is written, so a length stored now would soon be out
    // of date.
    note.length = 0;
    const Data bytes = note.encode();
    std::ofstream(notePath(partialPath), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void ResumeData::removeNote(const std::string& partialPath) {
    // The error code overload does not throw, so a note that cannot be removed does not disturb
    // the caller.
    std::error_code ignored;
    std::filesystem::remove(notePath(partialPath), ignored);
}

std::optional<ResumeData> ResumeData::fromNote(const std::string& partialPath) {
    std::error_code failed;
    const auto size = std::filesystem::file_size(partialPath, failed);
    if (failed || size == 0) {
        return std::nullopt;
    }
    std::optional<std::string> text;
    try {
        text = fileio::readFile(notePath(partialPath));
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    auto note = text ? decode(Data(text->begin(), text->end())) : std::nullopt;
    if (note) {
        // The caller's path replaces the recorded one, and a file of 4096 bytes gives length 4096.
        note->partialPath = partialPath;
        note->length = static_cast<std::int64_t>(size);
    }
    return note;
}

}  // namespace parlivo
