/*
 * Builds and adjusts display objects from two separate families. makeRectSprite creates a textured
 * sprite for the platform::display tree, while the button, placement and greyscale helpers change
 * platform::native objects in place and return early on a null target. getColorTransform only
 * computes a value. No state is kept between calls, but the order of steps inside
 * placeAndAlignImage and setButtonText matters, because later steps measure what earlier ones
 * changed.
 */
#include "core/common/util/DisplayUtility.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/display/Image.hpp"
#include "platform/display/Texture.hpp"
#include "platform/native/NativeBitmapFilter.hpp"
#include "platform/native/NativeShape.hpp"
#include "platform/native/NativeTextField.hpp"

namespace core::common::util {

std::shared_ptr<platform::display::Sprite> DisplayUtility::makeRectSprite(platform::display::RenderContext& context,
                                                                          double xPos, double yPos, double width,
                                                                          double height, std::uint32_t color,
                                                                          std::string_view hAlign,
                                                                          std::string_view vAlign) {
    // Whole pixels; at least one so that a texture can be made.
    const int w = std::max(1, static_cast<int>(width));
    const int h = std::max(1, static_cast<int>(height));
    // Four bytes per pixel in the order red, green, blue, alpha; the factors are widened first so
    // the product is not computed in int. The colour 0xFF8000 fills each pixel with 255, 128, 0,
    // 255.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<std::uint8_t>((color >> 16) & 0xFF);
        pixels[i + 1] = static_cast<std::uint8_t>((color >> 8) & 0xFF);
        pixels[i + 2] = static_cast<std::uint8_t>(color & 0xFF);
        pixels[i + 3] = 0xFF;
    }
    auto image =
        std::make_shared<platform::display::Image>(platform::display::Texture::fromPixels(context, pixels, w, h));
    // The image is shifted inside the sprite, so the sprite's own position stays the anchor: with
    // "right" and a width of 40 the image runs from -40 to 0, putting its right edge at xPos.
    if (hAlign == "right") {
        image->x = -width;
    } else if (hAlign == "center") {
        image->x = -width / 2;
    }
    if (vAlign == "bottom") {
        image->y = -height;
    } else if (vAlign == "center") {
        image->y = -height / 2;
    }
    auto sprite = std::make_shared<platform::display::Sprite>();
    sprite->addChild(image);
    sprite->x = xPos;
    sprite->y = yPos;
    return sprite;
}

void DisplayUtility::setButtonText(platform::native::NativeSimpleButton* button, std::string_view text) {
    using platform::native::NativeTextField;
    if (button == nullptr) return;
    // A state that is null fails both casts and is passed over. Containers are searched one level
    // deep only.
    for (const auto* state : {&button->downState, &button->upState, &button->overState}) {
        if (auto* field = dynamic_cast<NativeTextField*>(state->get())) {
            field->text = text;
        } else if (auto* container = dynamic_cast<platform::native::NativeSprite*>(state->get())) {
            for (const auto& child : container->children())
                if (auto* inner = dynamic_cast<NativeTextField*>(child.get())) inner->text = text;
        }
    }
    // This runs after the loop so that the size measured is that of the new text. When the up
    // state is not a text field, the existing hit-test state stays.
    if (const auto* up = dynamic_cast<const NativeTextField*>(button->upState.get())) {
        auto hit = std::make_shared<platform::native::NativeShape>();
        hit->graphics.beginFill(0, 1);
        hit->graphics.drawRect(0, 0, up->textWidth(), up->textHeight());
        hit->graphics.endFill();
        button->hitTestState = hit;
    }
}

void DisplayUtility::placeAndAlignImage(const std::shared_ptr<platform::native::NativeDisplayObject>& image,
                                        platform::native::NativeSprite* container) {
    if (!image || container == nullptr) return;
    // Both ratios are taken before the image joins the container, so its own extent cannot affect
    // them. A 400 x 100 image in a 200 x 100 container gives 0.5 and 1; the smaller makes it 200 x
    // 50.
    const double byWidth = container->width() / image->width();
    const double byHeight = container->height() / image->height();
    // A factor of 0 / 0 or x / 0 (an image that draws nothing) would leave the scale NaN or infinite.
    const double factor =
        std::isnan(byWidth) || std::isnan(byHeight) ? byWidth + byHeight : std::min(byWidth, byHeight);
    image->x = 0;
    image->y = 0;
    container->addChild(image);
    // If either ratio is NaN, their sum is NaN too and the scale is left alone; std::min by itself
    // could return the other operand and hide it.
    if (std::isfinite(factor)) {
        // Multiplying keeps any scale or mirroring the image already had.
        image->scaleX *= factor;
        image->scaleY *= factor;
    }
    // Measured after scaling and with the position at zero, so the bounds hold only the offset of
    // the drawing from its own origin. Subtracting it lines up the visible edge: bounds starting
    // at -10 add 10 to x.
    const auto bounds = image->getBounds(container);
    image->x = -bounds.x + (container->width() - image->width()) * 0.5;
    image->y = -bounds.y + (container->height() - image->height()) * 0.5;
}

void DisplayUtility::setGreyscale(platform::native::NativeDisplayObject* image) {
    if (image == nullptr) return;
    constexpr double kThird = 1.0 / 3.0;
    // Four rows of five, one per output channel, with the constant term last. Red 90, green 30 and
    // blue 60 all become 60, and the last row passes alpha through.
    static constexpr platform::native::NativeColorMatrixFilter::Matrix kGrey = {
        kThird, kThird, kThird, 0, 0, kThird, kThird, kThird, 0, 0, kThird, kThird, kThird, 0, 0, 0, 0, 0, 1, 0};
    image->filters = {std::make_shared<platform::native::NativeColorMatrixFilter>(kGrey)};
}

platform::native::NativeColorTransform DisplayUtility::getColorTransform(std::string_view color) {
    struct Named {
        std::string_view name;
        std::array<double, 3> rgb;
    };
    static constexpr std::array<Named, 9> kTable = {{
        {"red", {1, 0, 0}},
        {"green", {0, 1, 0}},
        {"blue", {0, 0, 1}},
        {"cyan", {0, 1, 1}},
        {"magenta", {1, 0, 1}},
        {"yellow", {1, 1, 0}},
        {"orange", {1, 0.5, 0}},
        {"white", {1, 1, 1}},
        {"black", {0.3, 0.3, 0.3}},
    }};
    // White is the starting value, so a name that matches no entry keeps it. "orange" gives 1,
    // 0.5, 0 for both multipliers and offsets.
    std::array<double, 3> rgb = {1, 1, 1};
    for (const auto& entry : kTable) {
        if (entry.name == color) rgb = entry.rgb;
    }
    // Multipliers and offsets carry the same values, alpha 1 in both.
    return {rgb[0], rgb[1], rgb[2], 1, rgb[0], rgb[1], rgb[2], 1};
}

}  // namespace core::common::util
