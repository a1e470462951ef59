/*
 * Tracks the textures made on a borrowed renderer through weak references, so tracking keeps none
 * of them alive. A loss releases the GPU side of each live texture, and a restore builds it again.
 * Destruction empties the per-context data first and then detaches the textures that others still
 * hold.
 */
#include "platform/display/RenderContext.hpp"

#include <algorithm>

#include "platform/display/Texture.hpp"
#include "platform/trace/Trace.hpp"

namespace platform::display {

RenderContext::RenderContext(SDL_Renderer* renderer) : renderer_(renderer) {}

RenderContext::RenderContext(SDL_Renderer* renderer, std::weak_ptr<const void> rendererLifetime)
    : renderer_(renderer), rendererLifetime_(std::move(rendererLifetime)), tracksLifetime_(true) {}

RenderContext::~RenderContext() {
    data_.clear();  // may hold the last share of fonts and their textures
    for (const auto& weak : textures_)
        if (auto texture = weak.lock()) texture->detachContext();
}

bool RenderContext::rendererAlive() const {
    // An empty weak pointer also counts as expired, so the flag tells a context given no lifetime
    // from one whose renderer is gone.
    return !tracksLifetime_ || !rendererLifetime_.expired();
}

void RenderContext::simulateLoss() {
    valid_ = false;
    for (const auto& weak : textures_)
        if (auto texture = weak.lock()) texture->releaseGpu();
}

void RenderContext::restore() {
    valid_ = true;
    std::erase_if(textures_, [](const std::weak_ptr<ConcreteTexture>& w) { return w.expired(); });
    // Restore routines may make textures; walk a copy.
    const std::vector<std::weak_ptr<ConcreteTexture>> textures = textures_;
    for (const auto& weak : textures)
        if (auto texture = weak.lock(); texture && !texture->isDisposed()) {
            // Caught per texture, so one failure does not keep the rest from being restored.
            try {
                texture->recreateGpu();
            } catch (const std::exception& e) {
                platform::trace::Trace::write(std::string("Error restoring a texture: ") + e.what());
            }
        }
}

void RenderContext::registerTexture(const std::shared_ptr<ConcreteTexture>& texture) {
    if (textures_.size() >= compactAt_) {
        std::erase_if(textures_, [](const std::weak_ptr<ConcreteTexture>& w) { return w.expired(); });
        // Doubling keeps the sweeps rare: 10 survivors set the next one at 20 entries, 5 set it at
        // 16.
        compactAt_ = std::max<std::size_t>(16, textures_.size() * 2);
    }
    textures_.push_back(texture);
}

std::size_t RenderContext::textureCount() const {
    return static_cast<std::size_t>(std::count_if(textures_.begin(), textures_.end(), [](const auto& w) {
        if (auto t = w.lock()) return !t->isDisposed();
        return false;
    }));
}

}  // namespace platform::display
