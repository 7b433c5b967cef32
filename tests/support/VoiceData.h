#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Value.h"

// The voice files of a page menu's voice item, from a compact description: the roles, then the
// sentences with their role and text. A dialogue of two:
//
//     VoiceData voice;
//     voice.role("Li Ming").role("Ms Zhou").sentence(1, "Good morning.").sentence(0, "Hello!");
//     book.page(3).menu(Menu("m1", 900, 80).voice("RolePlay", "对话", "a1/voice.xml", voice));
//
// "data.xml" lists role n (from 1) with the avatar "images\roles\r<n>.png" and sentence n with
// the net file "net\s<n>" and the recording "audio\s<n>.mp3"; "Vmain.xml" holds a block per
// sentence, "[*file*]s<n>" and "[*text*]<text>", each ended by "[*end*]". Avatars are small
// pictures and recordings silent MP3s. Either XML file can be given as written or left out.
namespace parlivo::testing {

class VoiceData {
  public:
    VoiceData& role(std::string name);
    VoiceData& roleWithoutName();
    VoiceData& sentence(int roleId, std::string text);
    VoiceData& sentenceWithoutRoleId(std::string text);

    VoiceData& dataXml(std::string raw);
    VoiceData& withoutDataXml();
    VoiceData& vmain(std::string raw);
    VoiceData& withoutVmain();

    // The files by their path in the voice folder ("data.xml", "images/roles/r1.png", ...).
    std::vector<std::pair<std::string, Data>> files() const;

  private:
    std::string dataXmlText() const;
    std::string vmainText() const;

    std::vector<std::optional<std::string>> roles_;
    std::vector<std::pair<std::optional<int>, std::string>> sentences_;
    std::optional<std::string> rawDataXml_;
    bool withoutDataXml_ = false;
    std::optional<std::string> rawVmain_;
    bool withoutVmain_ = false;
};

}  // namespace parlivo::testing
