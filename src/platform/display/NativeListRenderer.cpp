/*
 * Draws a native display list through the batching renderer. Each pass first drops textures of
 * pictures that have died, then gathers the objects that serve as masks, and finally walks the
 * tree, combining matrix and alpha on the way down. Shapes become untextured quads, bitmaps a
 * plain or textured quad, and text fields one quad per glyph. Textures made from pictures are kept
 * between passes, as are the font and the glyph buffer.
 */
#include "platform/display/NativeListRenderer.hpp"

#include <algorithm>

#include "platform/display/RenderContext.hpp"
#include "platform/display/RenderSupport.hpp"
#include "platform/display/Texture.hpp"
#include "platform/native/NativeBitmap.hpp"
#include "platform/native/NativeShape.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/native/NativeTextField.hpp"

namespace platform::display {

namespace {

// Corners run top left, top right, bottom left, bottom right, with texture coordinates from 0 to 1
// across the rectangle.
QuadVertices rectVertices(double x, double y, double width, double height, std::uint32_t color, double alpha) {
    QuadVertices v;
    const auto x0 = static_cast<float>(x);
    const auto y0 = static_cast<float>(y);
    const auto x1 = static_cast<float>(x + width);
    const auto y1 = static_cast<float>(y + height);
    v[0] = {x0, y0, 0, 0, color, static_cast<float>(alpha)};
    v[1] = {x1, y0, 1, 0, color, static_cast<float>(alpha)};
    v[2] = {x0, y1, 0, 1, color, static_cast<float>(alpha)};
    v[3] = {x1, y1, 1, 1, color, static_cast<float>(alpha)};
    return v;
}

HAlign hAlignOf(native::NativeTextField::Align align) {
    switch (align) {
        case native::NativeTextField::Align::Center:
            return HAlign::Center;
        case native::NativeTextField::Align::Right:
            return HAlign::Right;
        case native::NativeTextField::Align::Left:
            break;
    }
    return HAlign::Left;
}

}  // namespace

NativeListRenderer::NativeListRenderer(RenderContext& context) : context_(context) {}

NativeListRenderer::~NativeListRenderer() = default;

void NativeListRenderer::render(RenderSupport& support, const native::NativeStage& stage) {
    // Done before the early returns, so textures of dead pictures go even when the stage is empty
    // or has no size.
    std::erase_if(textures_, [](const Held& held) { return held.picture.expired(); });
    if (stage.numChildren() == 0) return;
    const double width = stage.stageWidth();
    const double height = stage.stageHeight();
    if (!(width > 0) || !(height > 0)) return;
    stage_ = &stage;
    masks_.clear();
    // Masks must be known before drawing starts, because a mask may come earlier in the tree than
    // the bitmap that uses it.
    for (const auto& child : stage.children()) collectMasks(*child);
    support.setViewport({0, 0, width, height}, width, height);
    for (const auto& child : stage.children()) draw(support, *child, geom::Matrix{}, 1);
    stage_ = nullptr;
}

// Goes through invisible objects too, so the mask of a hidden bitmap is also kept from being
// drawn.
void NativeListRenderer::collectMasks(const native::NativeDisplayObject& object) {
    if (const auto* bitmap = dynamic_cast<const native::NativeBitmap*>(&object); bitmap && bitmap->mask)
        masks_.insert(bitmap->mask.get());
    if (const auto* sprite = dynamic_cast<const native::NativeSprite*>(&object))
        for (const auto& child : sprite->children()) collectMasks(*child);
}

void NativeListRenderer::draw(RenderSupport& support, const native::NativeDisplayObject& object,
                              const geom::Matrix& parent, double alpha) {
    // Skipping a sprite here skips everything below it, whether it is hidden, used as a mask or,
    // just below, fully transparent.
    if (!object.visible || masks_.contains(&object)) return;
    // Alpha multiplies down the tree: 0.5 inside a parent of 0.5 draws at 0.25.
    const double combinedAlpha = alpha * object.alpha;
    if (!(combinedAlpha > 0)) return;
    geom::Matrix matrix = object.transformationMatrix();
    matrix.concat(parent);
    RenderState state;
    state.matrix = matrix;
    state.alpha = combinedAlpha;

    if (const auto* sprite = dynamic_cast<const native::NativeSprite*>(&object)) {
        // Children are drawn in list order, so later ones land on top of earlier ones.
        for (const auto& child : sprite->children()) draw(support, *child, matrix, combinedAlpha);
        return;
    }
    if (const auto* shape = dynamic_cast<const native::NativeShape*>(&object)) {
        for (const auto& rect : shape->graphics.rects()) {
            if (!rect.filled) continue;
            support.batchQuad(rectVertices(rect.x, rect.y, rect.width, rect.height, rect.color, rect.alpha), nullptr,
                              TextureSmoothing::None, state);
        }
        return;
    }
    if (const auto* bitmap = dynamic_cast<const native::NativeBitmap*>(&object)) {
        const Held* held = textureOf(bitmap->picture());
        if (held == nullptr) return;
        const auto& picture = *bitmap->picture();
        const bool clipped = bitmap->mask != nullptr;
        if (clipped) {
            // Clipping uses the mask's bounding rectangle relative to the stage, not its outline.
            // The clip is popped after the quad, so it does not affect the siblings that follow.
            const auto bounds = bitmap->mask->getBounds(stage_);
            support.pushClip({bounds.x, bounds.y, bounds.width, bounds.height});
        }
        if (held->solid) {
            // A solid picture has only opaque pixels, so at full alpha the quad hides what is
            // below and needs no blending.
            if (combinedAlpha >= 1) state.blendMode = BlendMode::None;
            support.batchQuad(rectVertices(0, 0, picture.width, picture.height, *held->solid, 1), nullptr,
                              TextureSmoothing::None, state);
        } else {
            QuadVertices vertices = rectVertices(0, 0, picture.width, picture.height, 0xFFFFFF, 1);
            held->texture->setupVertices(vertices);
            support.batchQuad(vertices, held->texture.get(),
                              bitmap->smoothing ? TextureSmoothing::Bilinear : TextureSmoothing::None, state);
        }
        if (clipped) support.popClip();
        return;
    }
    if (const auto* field = dynamic_cast<const native::NativeTextField*>(&object)) {
        if (field->text.empty()) return;
        // The font is built when the first non-empty text is drawn and is reused from then on.
        if (!font_) font_ = BitmapFont::builtin(context_);
        // A field without content bounds is laid out in a default rectangle.
        const auto box = field->contentBounds().value_or(native::NativeRectangle{});
        font_->layout(glyphs_, box.width, box.height, field->text, field->fontSize, hAlignOf(field->align), VAlign::Top,
                      false, false);
        for (const auto& glyph : glyphs_) {
            const Texture& texture = *glyph.glyph->texture;
            QuadVertices vertices =
                rectVertices(0, 0, texture.width(), texture.height(), field->textColor & 0xFFFFFFU, 1);
            texture.setupVertices(vertices);
            // Glyph corners start in the texture's own units, so they are scaled first and then
            // moved to the place the layout chose. With scale 2 and glyph.x 10, a corner at 8 ends
            // at 26.
            for (auto& v : vertices) {
                v.x = static_cast<float>(glyph.x + v.x * glyph.scale);
                v.y = static_cast<float>(glyph.y + v.y * glyph.scale);
                v.color = field->textColor & 0xFFFFFFU;
            }
            support.batchQuad(vertices, texture.base(), TextureSmoothing::None, state);
        }
    }
}

// Finds or makes the drawable form of a picture; null for a missing or empty one. The result
// points into textures_, so it holds only until a later call adds an entry.
const NativeListRenderer::Held* NativeListRenderer::textureOf(
    const std::shared_ptr<const image::DecodedPicture>& picture) {
    if (!picture || picture->width <= 0 || picture->height <= 0) return nullptr;
    for (const Held& held : textures_)
        if (held.key == picture.get() && !held.picture.expired()) return &held;
    Held held{picture, picture.get(), nullptr, std::nullopt};
    const auto& rgba = picture->rgba;
    // One opaque colour throughout needs no texture. The first pixel is the reference, and the
    // scan ends at the first one that differs or is not fully opaque.
    const bool uniform = rgba.size() >= 4 && rgba[3] == 255 && [&rgba] {
        for (std::size_t i = 4; i + 3 < rgba.size(); i += 4)
            if (rgba[i] != rgba[0] || rgba[i + 1] != rgba[1] || rgba[i + 2] != rgba[2] || rgba[i + 3] != 255)
                return false;
        return true;
    }();
    if (uniform) {
        // Packs the bytes as 0xRRGGBB: 255, 128, 0 becomes 0xFF8000.
        held.solid = (std::uint32_t{rgba[0]} << 16) | (std::uint32_t{rgba[1]} << 8) | rgba[2];
    } else {
        held.texture = Texture::fromPixels(context_, rgba, picture->width, picture->height, 1, true);
    }
    textures_.push_back(std::move(held));
    return &textures_.back();
}

}  // namespace platform::display
