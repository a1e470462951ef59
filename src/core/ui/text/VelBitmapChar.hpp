// One glyph of a game font: its atlas region, offsets, advance and kerning by the previous character.
#pragma once

#include <memory>

#include "platform/display/BitmapFont.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Texture.hpp"

namespace core::ui::text {

/// Shares its record with the font it is added to, so kerning added later shows in layouts; the texture
/// belongs to the atlas.
class VelBitmapChar {
public:
    VelBitmapChar(int id, std::shared_ptr<platform::display::Texture> texture, double xOffset, double yOffset,
                  double xAdvance);

    /// Extra advance before this glyph when the previous character is `charID`.
    void addKerning(int charID, double amount);
    /// That amount, or 0.
    [[nodiscard]] double getKerning(int charID) const;
    /// A new image of the glyph's texture (the caller owns it); null without a texture.
    [[nodiscard]] std::shared_ptr<platform::display::Image> createImage() const;

    [[nodiscard]] int charID() const { return charID_; }
    [[nodiscard]] double xOffset() const { return glyph_->xOffset; }
    [[nodiscard]] double yOffset() const { return glyph_->yOffset; }
    [[nodiscard]] double xAdvance() const { return glyph_->xAdvance; }
    [[nodiscard]] const std::shared_ptr<platform::display::Texture>& texture() const { return glyph_->texture; }
    [[nodiscard]] double width() const { return glyph_->width(); }
    [[nodiscard]] double height() const { return glyph_->height(); }
    [[nodiscard]] const std::shared_ptr<platform::display::BitmapFont::Glyph>& glyph() const { return glyph_; }

private:
    int charID_;
    std::shared_ptr<platform::display::BitmapFont::Glyph> glyph_;
};

}  // namespace core::ui::text
