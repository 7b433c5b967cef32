// Arbitrary bytes as a WAV file for the microphone. Beyond memory errors it checks that only
// WavError refuses a file and that a file heard gives no more samples than its bytes can hold
// at the lowest rate taken (8 kHz mono, doubled to 16 kHz: one sample a byte at most).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/media/WavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        if (parlivo::readingFromWav(bytes).size() > size) {
            std::abort();
        }
    } catch (const parlivo::WavError&) {
        // refused, with a reason
    }
    return 0;
}
