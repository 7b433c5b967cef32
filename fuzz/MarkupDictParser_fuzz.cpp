// Arbitrary bytes into the XML-to-dictionary reader, without and with namespace processing.
// Beyond memory errors it checks the reader's promise: either a dictionary holding exactly the
// document element, in valid UTF-8, or none with an error; never both, never neither.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/text/MarkupDictParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using parlivo::MarkupDictParser;
    const parlivo::Data bytes(data, data + size);
    for (const unsigned options : {0u, MarkupDictParser::kOptionProcessNamespaces}) {
        parlivo::XmlParseError error;
        const auto dictionary =
            options == 0 ? MarkupDictParser::dictionaryForXMLData_error(bytes, &error)
                         : MarkupDictParser::dictionaryForXMLData_options_error(bytes, options, &error);
        const bool errorReported = !error.domain.empty();
        if (dictionary.has_value() == errorReported) {
            std::abort();
        }
        if (dictionary && (!dictionary->is_object() || dictionary->size() != 1)) {
            std::abort();
        }
        if (dictionary) {
            (void)dictionary->dump();  // throws, and so aborts, on text that is not UTF-8
        }
    }
    return 0;
}
