// Arbitrary bytes into the PDF reader of the teaching guides. Beyond memory errors in the
// reader and the library under it, it checks that a document has at least one page and that
// bytes giving none always say why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/widgets/PdfDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string refusal;
    const auto document = parlivo::PdfDocument::fromBytes(bytes, &refusal);
    if (document ? document->numberOfPages() == 0 || !refusal.empty() : refusal.empty()) {
        std::abort();
    }
    return 0;
}
