// Image bytes as a download or an asset file gives them: magic check, header size check, then PNG or JPEG decode.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/display/Texture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const platform::display::DecodedImage image = platform::display::Texture::decodeEncodedBytes({data, size});
        (void)image;
    } catch (const platform::display::TextureError&) {
    }
    return 0;
}
