// Arbitrary bytes into the PDF reader of the teaching guides. Beyond memory errors it checks
// that a document has at least one page and no more pages than its bytes could name (each page
// object takes at least the ten bytes of "/Type/Page").
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/widgets/PdfDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto document = parlivo::PdfDocument::fromBytes(bytes);
    if (document && (document->numberOfPages() == 0 || document->numberOfPages() > size / 10)) {
        std::abort();
    }
    return 0;
}
