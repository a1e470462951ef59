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
    float px[4];
    float py[4];
    for (std::size_t i = 0; i < 4; ++i) {
        px[i] = vertices_[i].x;
        py[i] = vertices_[i].y;
    }
    texture_->setupVertices(vertices_);
    for (std::size_t i = 0; i < 4; ++i) {
        vertices_[i].x = px[i];
        vertices_[i].y = py[i];
    }
}

void Image::readjustSize() {
    texture_->setupVertices(vertices_);
}

void Image::render(RenderSupport& support, const RenderState& state) const {
    const ConcreteTexture* base = texture_->base();
    if (base == nullptr) return;  // disposed texture: nothing to show
    support.batchQuad(vertexArray(), base, smoothing, state);
}

}  // namespace platform::display
