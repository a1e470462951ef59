/*
 * Keeps a quad's corners in step with a texture and a size held apart from it. Construction and
 * readjustSize() take the size from the texture, while setTexture() lets the texture lay out its
 * vertices and then scales them to the kept size. Bounds come from that kept size, not from the
 * vertices, and rendering passes the vertices to the batch.
 */
#include "platform/display/Image.hpp"

#include <stdexcept>

namespace platform::display {

namespace {
const std::shared_ptr<Texture>& checked(const std::shared_ptr<Texture>& texture) {
    if (!texture) throw std::invalid_argument("Texture cannot be null");
    return texture;
}
}  // namespace

Image::Image(std::shared_ptr<Texture> texture)
    : Quad(checked(texture)->width(), texture->height()), texture_(std::move(texture)) {
    readjustSize();
}

void Image::setTexture(std::shared_ptr<Texture> texture) {
    if (!texture) throw std::invalid_argument("Texture cannot be null");
    if (texture == texture_) return;
    texture_ = std::move(texture);
    // The new picture fills the kept size, its stored pixels at their place within its frame.
    texture_->setupVertices(vertices_);
    const double w = texture_->width();
    const double h = texture_->height();
    // With a kept width of 50 and a new texture 100 wide, sx is 0.5 and a corner at x 100 moves to
    // 50. A zero-sized texture keeps factor 1 to avoid dividing by zero.
    const double sx = w != 0 ? frameWidth_ / w : 1;
    const double sy = h != 0 ? frameHeight_ / h : 1;
    if (sx == 1 && sy == 1) return;
    for (auto& v : vertices_) {
        v.x = static_cast<float>(v.x * sx);
        v.y = static_cast<float>(v.y * sy);
    }
}

void Image::readjustSize() {
    texture_->setupVertices(vertices_);
    frameWidth_ = texture_->width();
    frameHeight_ = texture_->height();
}

geom::Rectangle Image::localBounds() const {
    return {0, 0, frameWidth_, frameHeight_};
}

void Image::render(RenderSupport& support, const RenderState& state) const {
    const ConcreteTexture* base = texture_->base();
    if (base == nullptr) return;  // disposed texture: nothing to show
    support.batchQuad(vertexArray(), base, smoothing, state);
}

}  // namespace platform::display
