// Arbitrary bytes as a picture of the peer's camera in a video call: the first eight bytes
// give its width and height (32-bit, little-endian, as the sender states them), the rest are
// its I420 bytes. The overlay the renderer builds of it is uploaded as the render thread
// uploads a frame. Beyond memory errors it checks the overlay's promise that each plane it
// points to lies within the frame's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "messaging/calls/KOVAGLRenderI420.h"
#include "messaging/calls/KOVAGLVoutOverlay.h"

namespace {

std::int32_t readInt32(const std::uint8_t* bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | bytes[i];
    }
    std::int32_t signedValue = 0;
    std::memcpy(&signedValue, &value, sizeof value);
    return signedValue;
}

bool planesWithin(const parlivo::KOVAGLVoutOverlay& overlay) {
    if (!overlay.data() || !overlay.pixel(0)) {
        return overlay.w() == 0 && overlay.h() == 0 && !overlay.pixel(1) && !overlay.pixel(2);
    }
    const std::uint8_t* begin = overlay.data()->data();
    const std::uint8_t* end = begin + overlay.data()->size();
    for (int plane = 0; plane < 3; ++plane) {
        const std::size_t bytes = std::size_t(overlay.pitch(plane)) * std::size_t(overlay.planeHeight(plane));
        if (overlay.pixel(plane) < begin || std::size_t(end - overlay.pixel(plane)) < bytes) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace parlivo;
    if (size < 8) {
        return 0;
    }
    static const bool contextMade = GLContext::setCurrentContext(GLContext::create());
    (void)contextMade;

    auto bytes = std::make_shared<const Data>(data + 8, data + size);
    const auto overlay = KOVAGLVoutOverlay::initWithData_w_h(bytes, readInt32(data), readInt32(data + 4));
    if (!overlay) {
        return 0;
    }
    if (!planesWithin(*overlay)) {
        std::abort();
    }
    KOVAGLRenderI420 renderer;
    renderer.render(*overlay);
    if (!renderer.prepareDisplay()) {
        std::abort();
    }
    return 0;
}
