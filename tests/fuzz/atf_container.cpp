// The .atf container reader: header checks, then inflating every level.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/display/AtfContainer.hpp"
#include "platform/display/Texture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const platform::display::AtfContainer::Image image = platform::display::AtfContainer::read({data, size});
        (void)image;
    } catch (const platform::display::TextureError&) {
    }
    return 0;
}
