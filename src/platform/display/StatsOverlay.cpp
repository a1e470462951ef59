/*
 * Formats the renderer's counters into a fixed text buffer and draws them as quads: one
 * translucent black box, then one quad per visible glyph. Both go through batchQuad() with the
 * overlay's own state, so the overlay's quads pass through the same batches as the rest of the
 * frame. The box is sized from fixed column and line counts, not from the text.
 */
#include "platform/display/StatsOverlay.hpp"

#include <cstdio>

#include "platform/display/RenderSupport.hpp"
#include "platform/display/Texture.hpp"

namespace platform::display {

namespace {

constexpr double kPadding = 2;
constexpr int kColumns = 22;
constexpr int kLines = 5;

}  // namespace

StatsOverlay::StatsOverlay(std::shared_ptr<BitmapFont> font) : font_(std::move(font)) {
    touchable = false;
}

geom::Rectangle StatsOverlay::localBounds() const {
    // Assumes an advance of 6 for a font of size 9. With that advance and a line height of 9 the
    // box is 2 * 2 + 22 * 6 = 136 wide and 2 * 2 + 5 * 9 = 49 high.
    const double advance = font_ ? font_->size() * 6.0 / 9.0 : 6;
    const double line = font_ ? font_->lineHeight() : 9;
    return {0, 0, kPadding * 2 + kColumns * advance, kPadding * 2 + kLines * line};
}

void StatsOverlay::render(RenderSupport& support, const RenderState& state) const {
    const RenderStats& stats = support.stats();
    const BatchBreaks& breaks = stats.breaks;
    const int n = std::snprintf(
        text_.data(), text_.size(), "draw calls %d\nquads %d\nbreaks tex %d blend %d\n scale %d clip %d\nframe %.2f ms",
        stats.drawCalls, stats.quads, breaks.texture, breaks.blendMode, breaks.scaleMode, breaks.clip, stats.frameMs);
    // snprintf returns the length the whole text would need, so a cut text is clamped to 159
    // characters, leaving out the terminator; an error gives an empty text.
    length_ = n < 0 ? 0 : std::min(static_cast<std::size_t>(n), text_.size() - 1);

    const geom::Rectangle box = localBounds();
    QuadVertices quad;
    const double corners[4][2] = {{0, 0}, {box.width, 0}, {0, box.height}, {box.width, box.height}};
    for (int i = 0; i < 4; ++i) {
        quad[i].x = static_cast<float>(corners[i][0]);
        quad[i].y = static_cast<float>(corners[i][1]);
        quad[i].color = 0x000000;
        quad[i].alpha = 0.7F;
    }
    support.batchQuad(quad, nullptr, TextureSmoothing::None, state);
    if (!font_) return;

    double penX = kPadding;
    double penY = kPadding;
    for (std::size_t i = 0; i < length_; ++i) {
        const char c = text_[i];
        if (c == '\n') {
            penX = kPadding;
            penY += font_->lineHeight();
            continue;
        }
        // Through unsigned char first, so a negative char does not become a huge code point.
        const BitmapFont::Glyph* glyph = font_->glyph(static_cast<char32_t>(static_cast<unsigned char>(c)));
        if (glyph == nullptr) continue;
        if (glyph->texture && glyph->texture->base() != nullptr) {
            glyph->texture->setupVertices(quad);
            for (auto& v : quad) {
                v.x += static_cast<float>(penX + glyph->xOffset);
                v.y += static_cast<float>(penY + glyph->yOffset);
                v.color = 0xFFFF66;
                v.alpha = 1;
            }
            support.batchQuad(quad, glyph->texture->base(), TextureSmoothing::None, state);
        }
        penX += glyph->xAdvance;
    }
}

}  // namespace platform::display
