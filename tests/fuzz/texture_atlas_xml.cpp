// The texture-atlas XML the atlas packer writes, read over a real texture; then every region is looked up.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzTexture.hpp"
#include "platform/display/TextureAtlas.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const platform::display::TextureAtlas atlas(fuzz::FuzzTexture::get(),
                                                    std::string_view(reinterpret_cast<const char*>(data), size));
        for (const auto& name : atlas.getNames()) {
            const auto texture = atlas.getTexture(name);
            if (texture) (void)texture->width();
        }
    } catch (const platform::display::TextureError&) {
    }
    return 0;
}
