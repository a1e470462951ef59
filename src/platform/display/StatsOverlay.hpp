// The debug overlay of --stats: the renderer's counters of the last frame, drawn with the built-in font.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/display/BitmapFont.hpp"
#include "platform/display/DisplayObject.hpp"

namespace platform::display {

/// Shares the font. Not touchable; draws a dark box with the draw calls, quads, the breaks of a batch by their
/// reason (texture, blend mode, scale mode, clip) and the frame ms, read from the renderer at render time, so it
/// shows the frame before the one it is drawn in.
class StatsOverlay final : public DisplayObject {
public:
    explicit StatsOverlay(std::shared_ptr<BitmapFont> font);

    void render(RenderSupport& support, const RenderState& state) const override;
    /// The text drawn by the last render.
    [[nodiscard]] std::string_view text() const { return {text_.data(), length_}; }

protected:
    [[nodiscard]] geom::Rectangle localBounds() const override;

private:
    std::shared_ptr<BitmapFont> font_;
    mutable std::array<char, 160> text_{};
    mutable std::size_t length_ = 0;
};

}  // namespace platform::display
