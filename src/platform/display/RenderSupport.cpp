#include "platform/display/RenderSupport.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/RenderContext.hpp"
#include "platform/display/Texture.hpp"

namespace platform::display {

namespace {

std::int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

SDL_BlendMode sdlBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Add:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Auto:
        case BlendMode::Normal:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

constexpr std::uint8_t channel(std::uint32_t rgb, int shift) {
    return static_cast<std::uint8_t>((rgb >> shift) & 0xFFu);
}

}  // namespace

RenderSupport::RenderSupport(RenderContext& context) : context_(context) {}

RenderSupport::~RenderSupport() = default;

std::size_t RenderSupport::bufferCapacity() const {
    return vertices_.capacity() * sizeof(SDL_Vertex) + indices_.capacity() * sizeof(int) +
           clips_.capacity() * sizeof(std::optional<geom::Rectangle>);
}

void RenderSupport::setViewport(const geom::Rectangle& viewportPixels, double stageWidth, double stageHeight) {
    scaleX_ = stageWidth > 0 ? viewportPixels.width / stageWidth : 1;
    scaleY_ = stageHeight > 0 ? viewportPixels.height / stageHeight : 1;
    offsetX_ = viewportPixels.x;
    offsetY_ = viewportPixels.y;
    updatePixelClip();
}

void RenderSupport::beginFrame(std::uint32_t clearColor) {
    frameStartNs_ = steadyNs();
    current_ = {};
    batchQuads_ = 0;
    vertices_.clear();
    clips_.clear();
    clip_.reset();
    pixelClip_.reset();
    batchClip_.reset();
    SDL_Renderer* renderer = context_.renderer();
    if (renderer == nullptr || !context_.rendererAlive()) return;
    appliedClip_.reset();
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, channel(clearColor, 16), channel(clearColor, 8), channel(clearColor, 0), 255);
    SDL_RenderClear(renderer);
}

void RenderSupport::renderTree(const DisplayObject& root) {
    if (!root.hasVisibleArea()) return;
    RenderState state;
    state.matrix = root.transformationMatrix();
    state.alpha = root.alpha;
    state.blendMode = root.blendMode == BlendMode::Auto ? BlendMode::Normal : root.blendMode;
    state.filter = root.filter;
    root.render(*this, state);
}

void RenderSupport::endFrame() {
    flush();
    current_.frameMs = static_cast<double>(steadyNs() - frameStartNs_) / 1e6;
    stats_ = current_;
}

void RenderSupport::batchQuad(const QuadVertices& vertices, const ConcreteTexture* texture, TextureSmoothing smoothing,
                              const RenderState& state) {
    if (pixelClip_ && (pixelClip_->w <= 0 || pixelClip_->h <= 0)) return;  // clipped away entirely
    if (texture != nullptr && texture->handle() == nullptr) return;        // lost or disposed
    if (texture == nullptr) smoothing = TextureSmoothing::None;            // no sampling: not a state
    const BlendMode blend = state.blendMode == BlendMode::Auto ? BlendMode::Normal : state.blendMode;
    if (batchQuads_ > 0 &&
        (texture != batchTexture_ || smoothing != batchSmoothing_ || blend != batchBlend_ || pixelClip_ != batchClip_))
        flush();
    if (batchQuads_ == 0) {
        batchTexture_ = texture;
        batchSmoothing_ = smoothing;
        batchBlend_ = blend;
        batchClip_ = pixelClip_;
    }

    const geom::Matrix& m = state.matrix;
    const double a = m.a * scaleX_;
    const double b = m.b * scaleY_;
    const double c = m.c * scaleX_;
    const double d = m.d * scaleY_;
    const double tx = m.tx * scaleX_ + offsetX_;
    const double ty = m.ty * scaleY_ + offsetY_;
    const double stateAlpha = state.alpha;
    const bool black = state.filter && state.filter->mode == ColorFilter::Mode::Black;
    const bool tint = state.filter && state.filter->mode == ColorFilter::Mode::Tint;
    const unsigned tr = tint ? channel(state.filter->color, 16) : 255;
    const unsigned tg = tint ? channel(state.filter->color, 8) : 255;
    const unsigned tb = tint ? channel(state.filter->color, 0) : 255;

    const std::size_t base = vertices_.size();
    vertices_.resize(base + 4);
    SDL_Vertex* out = vertices_.data() + base;
    for (int i = 0; i < 4; ++i) {
        const QuadVertex& v = vertices[i];
        out[i].position.x = static_cast<float>(a * v.x + c * v.y + tx);
        out[i].position.y = static_cast<float>(b * v.x + d * v.y + ty);
        out[i].tex_coord.x = v.u;
        out[i].tex_coord.y = v.v;
        const double alpha = std::clamp(static_cast<double>(v.alpha) * stateAlpha, 0.0, 1.0);
        if (black) {
            out[i].color = {0, 0, 0, static_cast<std::uint8_t>(std::lround(alpha * 255.0))};
        } else {
            out[i].color = {static_cast<std::uint8_t>((channel(v.color, 16) * tr + 127) / 255),
                            static_cast<std::uint8_t>((channel(v.color, 8) * tg + 127) / 255),
                            static_cast<std::uint8_t>((channel(v.color, 0) * tb + 127) / 255),
                            static_cast<std::uint8_t>(std::lround(alpha * 255.0))};
        }
    }
    ++batchQuads_;
    ++current_.quads;
    // Indices of quad k are always 4k + (0 1 2, 1 3 2): written once, reused by every run.
    if (indices_.size() < batchQuads_ * 6) {
        const std::size_t from = indices_.size() / 6;
        const std::size_t to = std::max<std::size_t>(batchQuads_, from * 2);
        indices_.reserve(to * 6);
        for (std::size_t k = from; k < to; ++k) {
            const int q = static_cast<int>(k * 4);
            indices_.insert(indices_.end(), {q, q + 1, q + 2, q + 1, q + 3, q + 2});
        }
    }
}

void RenderSupport::applyClip(const std::optional<PixelRect>& clip) {
    if (clip == appliedClip_) return;
    SDL_Renderer* renderer = context_.renderer();
    if (clip) {
        const SDL_Rect rect{clip->x, clip->y, clip->w, clip->h};
        SDL_RenderSetClipRect(renderer, &rect);
    } else {
        SDL_RenderSetClipRect(renderer, nullptr);
    }
    appliedClip_ = clip;
}

void RenderSupport::flush() {
    if (batchQuads_ == 0) return;
    SDL_Renderer* renderer = context_.renderer();
    if (renderer != nullptr && context_.rendererAlive()) {
        applyClip(batchClip_);
        const SDL_BlendMode mode = sdlBlend(batchBlend_);
        auto* texture = batchTexture_ != nullptr ? static_cast<SDL_Texture*>(batchTexture_->handle()) : nullptr;
        if (texture != nullptr) {
            SDL_SetTextureBlendMode(texture, mode);
            SDL_SetTextureScaleMode(
                texture, batchSmoothing_ == TextureSmoothing::None ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        } else {
            SDL_SetRenderDrawBlendMode(renderer, mode);
        }
        SDL_RenderGeometry(renderer, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(batchQuads_ * 6));
        ++current_.drawCalls;
    }
    vertices_.clear();
    batchQuads_ = 0;
}

void RenderSupport::pushClip(const geom::Rectangle& stageRect) {
    clips_.push_back(clip_);
    clip_ = clip_ ? clip_->intersection(stageRect) : stageRect;
    updatePixelClip();
}

void RenderSupport::popClip() {
    if (clips_.empty()) return;
    clip_ = clips_.back();
    clips_.pop_back();
    updatePixelClip();
}

const std::optional<geom::Rectangle>& RenderSupport::currentClip() const {
    return clip_;
}

void RenderSupport::updatePixelClip() {
    if (!clip_) {
        pixelClip_.reset();
        return;
    }
    const double x0 = clip_->x * scaleX_ + offsetX_;
    const double x1 = clip_->right() * scaleX_ + offsetX_;
    const double y0 = clip_->y * scaleY_ + offsetY_;
    const double y1 = clip_->bottom() * scaleY_ + offsetY_;
    const int left = static_cast<int>(std::lround(std::min(x0, x1)));
    const int right = static_cast<int>(std::lround(std::max(x0, x1)));
    const int top = static_cast<int>(std::lround(std::min(y0, y1)));
    const int bottom = static_cast<int>(std::lround(std::max(y0, y1)));
    pixelClip_ = PixelRect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    if (clip_->isEmpty()) pixelClip_->w = pixelClip_->h = 0;
}

}  // namespace platform::display
