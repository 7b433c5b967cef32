#pragma once

#include <cstdint>
#include <string>

#include "library/ModelContentMenuAction.h"
#include "voice/data/ModelVoice.h"

namespace parlivo {

// The voice data of a page menu's voice item and every path of voice evaluation on disk. A voice
// item names its book (`bid`), unit (`moduleName`) and voice folder (`fileName`); its files lie
// in the unit's folder under the MD5 of "data/<unit>/voice/<folder>/<suffix>".
//
// The book code is the one part that reaches a path unhashed. A code that is not one plain
// folder name (".", "..", "a/b", "a\b", the empty text) is refused: its voice reads as empty,
// and the paths that would be built on it (voice files, best recordings) are the empty text,
// with nothing created.
class VoiceParser {
  public:
    // Reads "data.xml" (the roles and sentences) and "Vmain.xml" (the texts) and joins them. A
    // missing or malformed "data.xml" gives no roles or sentences; a missing or non-UTF-8
    // "Vmain.xml" leaves every text empty.
    static ModelVoice parseVoice(const ModelContentMenuAction& action);

    // The voice file of the item named by the suffix ("data.xml", "Vmain.xml", or a path of
    // "data.xml" with its backslashes turned into "/"). Creates nothing.
    static std::string filePathWithAction_suffix(const ModelContentMenuAction& action,
                                                 const std::string& suffix);
    // The raw recording of a row: caches/mscRecord/ + MD5 of "<folder>/<index>/<row>.pcm". Makes
    // the mscRecord folder.
    static std::string recordFilePathWithAction_row(const ModelContentMenuAction& action, std::int32_t row);
    // The best recording of a row in the unit's "yypc" folder, which it makes.
    static std::string bestScoreFilePathWithAction_row(const ModelContentMenuAction& action,
                                                       std::int32_t row);
    // Only the best recording's file name: MD5 of "<folder>/<index>/<row>" + ".mp3".
    static std::string bestScoreFileNameWithAction_row(const ModelContentMenuAction& action,
                                                       std::int32_t row);

    // Encodes a finished raw recording (a 4096-byte header, then 16-bit samples, read as stereo
    // frames at 8 kHz) into "<path>.mp3" with LAME at constant bit rate, deletes the raw file and
    // answers the MP3's path. A trailing part of less than a frame is not encoded. Answers the
    // empty text when the recording is missing or shorter than its header (writing nothing) or
    // the encoding fails (the partial MP3 removed, the recording kept).
    static std::string audio_PCMtoMP3(const std::string& path);
};

}  // namespace parlivo
