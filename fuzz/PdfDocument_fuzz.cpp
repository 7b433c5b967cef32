// Arbitrary bytes into the PDF reader of the teaching guides, as its process reads them. Beyond
// memory errors in the reader and the library under it, it checks that a document has at least
// one page and that bytes giving none always say why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/pdf/PdfPageCount.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto count = parlivo::countPdfPages(bytes);
    if (count.pages > 0 ? count.refusal != nullptr || !count.why.empty()
                        : count.refusal == nullptr || count.why.empty()) {
        std::abort();
    }
    return 0;
}
