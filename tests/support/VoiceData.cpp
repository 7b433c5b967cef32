/*
 * Turns the roles and sentences collected by chained calls into the files of a voice folder. The
 * setters only store values; `files` does the work, writing both XML texts and then one picture
 * per role and one recording per sentence. Names come from shared helpers numbered from 1, so the
 * paths written inside the XML match the files that are produced.
 */
#include "tests/support/VoiceData.h"

#include "platform/core/Text.h"
#include "platform/core/TextOccurrences.h"
#include "tests/support/PackageFiles.h"
#include "tests/support/TinyMedia.h"

namespace parlivo::testing {
namespace {

std::string voiceAvatar(std::size_t number) {
    return text::format("images\\roles\\r%zu.png", number);
}

std::string voiceRecording(std::size_t number) {
    return text::format("audio\\s%zu.mp3", number);
}

// The XML names files with backslashes, while the package stores them with forward slashes:
// "audio\s2.mp3" becomes "audio/s2.mp3".
std::string voicePathOnDisk(const std::string& relativePath) {
    return text::replacingOccurrences(relativePath, "\\", "/");
}

}  // namespace

VoiceData& VoiceData::role(std::string name) {
    roles_.emplace_back(std::move(name));
    return *this;
}

VoiceData& VoiceData::roleWithoutName() {
    roles_.emplace_back(std::nullopt);
    return *this;
}

// The id is stored unchecked, so a test can name a role that was not declared.
VoiceData& VoiceData::sentence(int roleId, std::string text) {
    sentences_.emplace_back(roleId, std::move(text));
    return *this;
}

VoiceData& VoiceData::sentenceWithoutRoleId(std::string text) {
    sentences_.emplace_back(std::nullopt, std::move(text));
    return *this;
}

// The raw text replaces only the generated XML; pictures and recordings still follow the declared
// roles and sentences.
VoiceData& VoiceData::dataXml(std::string raw) {
    rawDataXml_ = std::move(raw);
    return *this;
}

// Leaving the file out wins over raw text, whichever was called first, because `files` tests this
// flag before it asks for the text.
VoiceData& VoiceData::withoutDataXml() {
    withoutDataXml_ = true;
    return *this;
}

VoiceData& VoiceData::vmain(std::string raw) {
    rawVmain_ = std::move(raw);
    return *this;
}

VoiceData& VoiceData::withoutVmain() {
    withoutVmain_ = true;
    return *this;
}

std::string VoiceData::dataXmlText() const {
    if (rawDataXml_) {
        return *rawDataXml_;
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Data>\n<Session>\n";
    xml += xmlTextElement("ParaContext", "Listen and read.") + "\n";
    xml += xmlTextElement("Validation", "none") + "\n";
    xml += xmlTextElement("Version", "1.0") + "\n<RoleList>\n";
    for (std::size_t index = 0; index < roles_.size(); ++index) {
        const auto& name = roles_[index];
        // A role without a name gets no Name attribute at all, which differs from a role named
        // with an empty string.
        xml += name ? "<RoleItem Name=\"" + xmlEscaped(*name) + "\">" : std::string("<RoleItem>");
        xml += xmlTextElement("Image", voiceAvatar(index + 1)) + "</RoleItem>\n";
    }
    xml += "</RoleList>\n<SentenceList>\n";
    for (std::size_t index = 0; index < sentences_.size(); ++index) {
        const auto& roleId = sentences_[index].first;
        xml += roleId ? text::format("<SentenceItem RoleId=\"%d\">", *roleId) : std::string("<SentenceItem>");
        xml += xmlTextElement("NetFile", text::format("net\\s%zu", index + 1)) +
               xmlTextElement("SoundFile", voiceRecording(index + 1)) + "</SentenceItem>\n";
    }
    return xml + "</SentenceList>\n</Session>\n</Data>\n";
}

std::string VoiceData::vmainText() const {
    if (rawVmain_) {
        return *rawVmain_;
    }
    std::string text;
    for (std::size_t index = 0; index < sentences_.size(); ++index) {
        // Sentence text goes in as given, without XML escaping, since this format is marked by
        // bracketed tags. The number ties the block to the recording: the second sentence is
        // headed "s2", like "audio\s2.mp3".
        text +=
            text::format("[*file*]s%zu\n[*text*]%s\n[*end*]\n", index + 1, sentences_[index].second.c_str());
    }
    return text;
}

std::vector<std::pair<std::string, Data>> VoiceData::files() const {
    std::vector<std::pair<std::string, Data>> files;
    if (!withoutDataXml_) {
        files.emplace_back("data.xml", bytesOf(dataXmlText()));
    }
    if (!withoutVmain_) {
        files.emplace_back("Vmain.xml", bytesOf(vmainText()));
    }
    for (std::size_t number = 1; number <= roles_.size(); ++number) {
        // Red varies with the number so that avatars can be told apart: role 1 has 40, role 2 has
        // 80. The cast wraps from role 7 on, where 280 becomes 24.
        files.emplace_back(voicePathOnDisk(voiceAvatar(number)),
                           tinyPng(4, 4, static_cast<std::uint8_t>(40 * number), 90, 160));
    }
    for (std::size_t number = 1; number <= sentences_.size(); ++number) {
        files.emplace_back(voicePathOnDisk(voiceRecording(number)), silentMp3());
    }
    return files;
}

}  // namespace parlivo::testing
