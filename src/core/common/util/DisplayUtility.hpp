// Small helpers that build or adjust display objects; the caller owns what they return.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/RenderContext.hpp"
#include "platform/native/NativeColorTransform.hpp"
#include "platform/native/NativeDisplayObject.hpp"
#include "platform/native/NativeSimpleButton.hpp"

namespace core::common::util {

class DisplayUtility {
public:
    /// A new sprite at (xPos, yPos) holding one opaque image of width x height whole pixels in the colour
    /// 0xRRGGBB, shifted by the alignments ("left"/"right"/"center", "top"/"bottom"/"center"; others leave 0).
    /// The texture is made in `context`, which the display framework owns.
    [[nodiscard]] static std::shared_ptr<platform::display::Sprite> makeRectSprite(
        platform::display::RenderContext& context, double xPos = 0, double yPos = 0, double width = 100,
        double height = 100, std::uint32_t color = 0, std::string_view hAlign = "left",
        std::string_view vAlign = "top");
    /// Gives `text` to each of the down, up and over states that is a text field, or to the text fields
    /// directly inside a state that is a container; other states are passed over. When the up state is a
    /// text field, the hit-test state becomes a new shape of one rectangle the size of its text.
    static void setButtonText(platform::native::NativeSimpleButton* button, std::string_view text);
    /// Adds `image` to `container` at (0, 0), scaled by one factor to fit inside the container's size, and
    /// centres it on that size. Nothing happens when either is null.
    static void placeAndAlignImage(const std::shared_ptr<platform::native::NativeDisplayObject>& image,
                                   platform::native::NativeSprite* container);
    /// Replaces the filter list of `image` (when there is one) with one filter that greys it: red, green
    /// and blue each become a third of their sum; alpha stays.
    static void setGreyscale(platform::native::NativeDisplayObject* image);
    /// "red", "green", "blue", "cyan", "magenta", "yellow", "orange", "white", "black"; any other name is white.
    [[nodiscard]] static platform::native::NativeColorTransform getColorTransform(std::string_view color);
};

}  // namespace core::common::util
