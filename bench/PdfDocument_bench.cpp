// Opening a teaching guide as the study screen's background count does: PdfDocument::open on a
// guide as book packages carry them, a few hundred kilobytes over a few pages (each page a
// content stream and a picture).
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchSandbox.h"
#include "fixtures/TinyMedia.h"
#include "platform/core/FileIo.h"
#include "platform/core/Text.h"
#include "platform/pdf/PdfDocument.h"

namespace parlivo {
namespace {

constexpr int kGuidePages = 8;
constexpr std::size_t kPictureBytes = 40 * 1024;

// Printable noise: the fixture writes objects as text, and the reader never decodes a picture.
std::string printableNoise(std::mt19937& generator, std::size_t size) {
    std::string bytes(size, ' ');
    for (char& byte : bytes) {
        byte = static_cast<char>(' ' + generator() % 95);
    }
    return bytes;
}

std::string stream(const std::string& dictionary, const std::string& data) {
    return text::format("<< %s /Length %zu >>\nstream\n", dictionary.c_str(), data.size()) + data +
           "\nendstream";
}

// The guide, written once into a temporary folder removed at exit.
const std::string* guide() {
    static const std::string* path = []() -> std::string* {
        const std::string folder = bench::makeTemporaryFolder("pdf");
        if (folder.empty()) {
            return nullptr;
        }
        std::mt19937 generator(7);
        std::string kids;
        std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>", ""};
        for (int page = 0; page < kGuidePages; ++page) {
            const auto number = objects.size() + 1;
            kids += text::format("%zu 0 R ", number);
            objects.push_back(
                text::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents %zu 0 R "
                             "/Resources << /XObject << /Im0 %zu 0 R >> >> >>",
                             number + 1, number + 2));
            std::string content;
            while (content.size() < 2000) {
                content +=
                    "BT /F1 12 Tf 72 720 Td (Listen and repeat) Tj ET q 400 0 0 300 72 300 cm /Im0 Do Q\n";
            }
            objects.push_back(stream("", content));
            objects.push_back(
                stream("/Type /XObject /Subtype /Image /Width 400 /Height 300 /ColorSpace "
                       "/DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode",
                       printableNoise(generator, kPictureBytes)));
        }
        objects[1] = text::format("<< /Type /Pages /Kids [%s] /Count %d >>", kids.c_str(), kGuidePages);
        const auto bytes = testing::pdfOfObjects(objects);
        static std::string file = folder + "/guide.pdf";
        fileio::writeFileAtomically(file, std::string(bytes.begin(), bytes.end()), 0600);
        return &file;
    }();
    return path;
}

void BM_PdfDocumentOpenGuide(benchmark::State& state) {
    if (!guide()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        const auto document = PdfDocument::open(*guide());
        if (!document || document->numberOfPages() != kGuidePages) {
            state.SkipWithError("the guide does not open");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(*guide()));
}
BENCHMARK(BM_PdfDocumentOpenGuide)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace parlivo
