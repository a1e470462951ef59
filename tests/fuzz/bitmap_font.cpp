// A bitmap-font description over a real texture, then one auto-scaled layout with the metrics it gave.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzTexture.hpp"
#include "platform/display/BitmapFont.hpp"
#include "platform/display/QuadBatch.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::display;
    try {
        const auto font =
            BitmapFont::fromXml(fuzz::FuzzTexture::get(), std::string_view(reinterpret_cast<const char*>(data), size));
        QuadBatch batch;
        (void)font->fillQuadBatch(batch, 120, 40, "AB ab 09\nAV \xC3\xA9", -1, 0xFFFFFF, HAlign::Center, VAlign::Center,
                                  true, true);
    } catch (const TextureError&) {
    }
    return 0;
}
