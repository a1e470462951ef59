/*
 * Wraps one shared glyph record: the character code stays in this object, while texture, offsets,
 * advance and kerning sit in the record.
 */
#include "core/ui/text/VelBitmapChar.hpp"

namespace core::ui::text {

VelBitmapChar::VelBitmapChar(int id, std::shared_ptr<platform::display::Texture> texture, double xOffset,
                             double yOffset, double xAdvance)
    : charID_(id),
      glyph_(std::make_shared<platform::display::BitmapFont::Glyph>(
          platform::display::BitmapFont::Glyph{std::move(texture), xOffset, yOffset, xAdvance})) {}

// The key is the preceding character: for the pair 65, 86 this is called on glyph 86 with 65. A
// repeated key replaces the earlier amount.
void VelBitmapChar::addKerning(int charID, double amount) {
    glyph_->kernings[static_cast<char32_t>(charID)] = amount;
}

double VelBitmapChar::getKerning(int charID) const {
    return glyph_->kerning(static_cast<char32_t>(charID));
}

std::shared_ptr<platform::display::Image> VelBitmapChar::createImage() const {
    if (!glyph_->texture) return nullptr;
    return std::make_shared<platform::display::Image>(glyph_->texture);
}

}  // namespace core::ui::text
