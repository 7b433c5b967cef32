// Arbitrary bytes as the content of a custom system notification another user sent, read as
// its receivers read it: the notification centre and the chat screen take its "id" (a notice
// to keep and show, or the peer typing) and the notice's "content", the list of kept notices
// its "content" again. Beyond memory errors and exceptions it checks that what is read is a
// JSON object no deeper than the nesting limit or nothing, and that the text shown is valid
// UTF-8 and the same both ways.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <spdlog/spdlog.h>

#include "messaging/chat/KOVASessionUtil.h"
#include "messaging/util/NSDictionaryKOVAJson.h"
#include "platform/core/JsonNesting.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace parlivo;
    static const bool quiet = [] {
        spdlog::set_level(spdlog::level::off);  // every content that is not JSON would log an error
        return true;
    }();
    (void)quiet;

    const std::string content(reinterpret_cast<const char*>(data), size);
    const auto dict = KOVASessionUtil::dictByJsonString(content);
    const auto listed = parseBoundedJson(content);
    if (dict.has_value() != listed.is_object()) {
        std::abort();
    }
    if (!dict) {
        return 0;
    }
    (void)NSDictionaryKOVAJson::jsonInteger(*dict, "id");
    const auto shown = NSDictionaryKOVAJson::jsonString(*dict, "content");
    if (shown != NSDictionaryKOVAJson::jsonString(listed, "content")) {
        std::abort();
    }
    (void)Value(shown.value_or("")).dump();  // throws, and so aborts, on text that is not UTF-8
    return 0;
}
