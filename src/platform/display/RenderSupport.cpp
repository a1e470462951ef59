#include "platform/display/RenderSupport.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/RenderContext.hpp"
#include "platform/display/Texture.hpp"
#include "platform/geom/Bounds.hpp"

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

/// A colour channel scaled by a tint channel, both 0..255, rounded.
constexpr std::uint8_t tinted(std::uint32_t rgb, int shift, unsigned tint) {
    return static_cast<std::uint8_t>((channel(rgb, shift) * tint + 127) / 255);
}

}  // namespace

std::uint8_t RenderSupport::alphaByte(double alpha) {
    // std::lround(alpha * 255) for alpha in [0, 1], without the library call: the whole part and the
    // fraction are exact, so halves round up as lround rounds them.
    const double scaled = alpha * 255.0;
    const int whole = static_cast<int>(scaled);
    return static_cast<std::uint8_t>(whole + (scaled - whole >= 0.5 ? 1 : 0));
}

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
    viewportPixels_ = viewportPixels;
    updatePixelClip();
}

void RenderSupport::beginFrame(std::uint32_t clearColor) {
    frameStartNs_ = steadyNs();
    current_ = {};
    batchQuads_ = 0;
    vertexCount_ = 0;
    clips_.clear();
    clip_.reset();
    pixelClip_.reset();
    indexCount_ = 0;
    batch_ = {};
    batchReason_ = nullptr;
    SDL_Renderer* renderer = context_.renderer();
    if (renderer == nullptr || !context_.rendererAlive()) return;
    if (renderer != checkedRenderer_) {
        checkedRenderer_ = renderer;
        SDL_RendererInfo info{};
        software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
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

std::size_t RenderSupport::subdivide(std::size_t base) {
    // Corners in the order top-left, top-right, bottom-left, bottom-right; a quad is a parallelogram, so a
    // point of it is P(s, t) = top-left + s * (top-right - top-left) + t * (bottom-left - top-left).
    const SDL_Vertex* const quad = vertices_.data() + base;
    const double ox = quad[0].position.x;
    const double oy = quad[0].position.y;
    const double sx = quad[1].position.x - ox;
    const double sy = quad[1].position.y - oy;
    const double tx = quad[2].position.x - ox;
    const double ty = quad[2].position.y - oy;
    // Most quads are well within the span, which their squared sides tell without a square root. Sides
    // near it or past it, and those that are not finite, are measured as the cut measures them.
    constexpr double kWithinSpan = double{kMaxQuadSpan} * kMaxQuadSpan * (1 - 1e-6);
    if (sx * sx + sy * sy < kWithinSpan && tx * tx + ty * ty < kWithinSpan) return 1;  // drawn as given

    const SDL_Vertex corners[4] = {quad[0], quad[1], quad[2], quad[3]};
    const double sideS = std::hypot(sx, sy);
    const double sideT = std::hypot(tx, ty);
    if (!(std::max(sideS, sideT) > kMaxQuadSpan) || !std::isfinite(sideS + sideT)) return 1;  // drawn as given
    const double det = sx * ty - sy * tx;
    if (std::abs(det) < 1e-9) return 1;  // no area

    // The part of (s, t) that can show: the visible rectangle mapped back into the quad's own coordinates.
    double s0 = 0;
    double s1 = 1;
    double t0 = 0;
    double t1 = 1;
    geom::Rectangle visible = viewportPixels_;
    if (pixelClip_)
        visible = {double(pixelClip_->x), double(pixelClip_->y), double(pixelClip_->w), double(pixelClip_->h)};
    if (visible.width > 0 && visible.height > 0) {
        geom::Bounds st;
        for (const geom::Point v :
             {geom::Point{visible.x, visible.y}, geom::Point{visible.right(), visible.y},
              geom::Point{visible.x, visible.bottom()}, geom::Point{visible.right(), visible.bottom()}}) {
            const double dx = v.x - ox;
            const double dy = v.y - oy;
            st.add((dx * ty - dy * tx) / det, (sx * dy - sy * dx) / det);
        }
        const geom::Rectangle range = st.rect();
        s0 = std::max(0.0, range.x);
        s1 = std::min(1.0, range.right());
        t0 = std::max(0.0, range.y);
        t1 = std::min(1.0, range.bottom());
        if (s0 >= s1 || t0 >= t1) {  // nothing of it shows
            vertexCount_ = base;
            return 0;
        }
    }
    const auto pieces = [](double span) {
        return static_cast<int>(std::clamp(std::ceil(span / kMaxQuadSpan), 1.0, static_cast<double>(kMaxPieces)));
    };
    const int ns = pieces(sideS * (s1 - s0));
    const int nt = pieces(sideT * (t1 - t0));
    if (ns == 1 && nt == 1 && s0 == 0 && s1 == 1 && t0 == 0 && t1 == 1) return 1;

    // Every value of a piece's corner is bilinear in (s, t) between the quad's corners.
    const auto at = [&corners](float s, float t) {
        const auto mix = [s, t](float tl, float tr, float bl, float br) {
            return (tl * (1 - s) + tr * s) * (1 - t) + (bl * (1 - s) + br * s) * t;
        };
        const auto channel = [&](std::uint8_t SDL_Color::*c) {
            const float v = mix(static_cast<float>(corners[0].color.*c), static_cast<float>(corners[1].color.*c),
                                static_cast<float>(corners[2].color.*c), static_cast<float>(corners[3].color.*c));
            return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0F, 255.0F)));
        };
        SDL_Vertex v;
        v.position.x = mix(corners[0].position.x, corners[1].position.x, corners[2].position.x, corners[3].position.x);
        v.position.y = mix(corners[0].position.y, corners[1].position.y, corners[2].position.y, corners[3].position.y);
        v.tex_coord.x =
            mix(corners[0].tex_coord.x, corners[1].tex_coord.x, corners[2].tex_coord.x, corners[3].tex_coord.x);
        v.tex_coord.y =
            mix(corners[0].tex_coord.y, corners[1].tex_coord.y, corners[2].tex_coord.y, corners[3].tex_coord.y);
        v.color = {channel(&SDL_Color::r), channel(&SDL_Color::g), channel(&SDL_Color::b), channel(&SDL_Color::a)};
        return v;
    };
    vertexCount_ = base;
    const auto cut = [](double from, double to, int n, int i) {
        return static_cast<float>(from + (to - from) * static_cast<double>(i) / static_cast<double>(n));
    };
    for (int j = 0; j < nt; ++j) {
        const float ta = cut(t0, t1, nt, j);
        const float tb = cut(t0, t1, nt, j + 1);
        for (int i = 0; i < ns; ++i) {
            const float sa = cut(s0, s1, ns, i);
            const float sb = cut(s0, s1, ns, i + 1);
            SDL_Vertex* const piece = appendVertices(4);
            piece[0] = at(sa, ta);
            piece[1] = at(sb, ta);
            piece[2] = at(sa, tb);
            piece[3] = at(sb, tb);
        }
    }
    return static_cast<std::size_t>(ns) * static_cast<std::size_t>(nt);
}

void RenderSupport::batchQuad(const QuadVertices& vertices, const ConcreteTexture* texture, TextureSmoothing smoothing,
                              const RenderState& state) {
    if (pixelClip_ && (pixelClip_->w <= 0 || pixelClip_->h <= 0)) return;  // clipped away entirely
    void* const handle = texture != nullptr ? texture->handle() : nullptr;
    if (texture != nullptr && handle == nullptr) return;         // lost or disposed
    if (texture == nullptr) smoothing = TextureSmoothing::None;  // no sampling: not a state
    const BlendMode blend = state.blendMode == BlendMode::Auto ? BlendMode::Normal : state.blendMode;
    const DrawState drawState{
        handle, static_cast<int>(sdlBlend(blend)),
        static_cast<int>(smoothing == TextureSmoothing::None ? SDL_ScaleModeNearest : SDL_ScaleModeLinear), pixelClip_};
    if (batchQuads_ > 0 && !(drawState == batch_)) {
        int BatchBreaks::*reason = drawState.texture != batch_.texture       ? &BatchBreaks::texture
                                   : drawState.blendMode != batch_.blendMode ? &BatchBreaks::blendMode
                                   : drawState.scaleMode != batch_.scaleMode ? &BatchBreaks::scaleMode
                                                                             : &BatchBreaks::clip;
        flush();
        batchReason_ = reason;
    }
    if (batchQuads_ == 0) batch_ = drawState;

    const geom::Matrix& m = state.matrix;
    const double a = m.a * scaleX_;
    const double b = m.b * scaleY_;
    const double c = m.c * scaleX_;
    const double d = m.d * scaleY_;
    const double tx = m.tx * scaleX_ + offsetX_;
    const double ty = m.ty * scaleY_ + offsetY_;
    const double stateAlpha = state.alpha;
    const ColorFilter* const filter = state.filter ? &*state.filter : nullptr;

    const std::size_t base = vertexCount_;
    SDL_Vertex* const out = appendVertices(4);
    for (int i = 0; i < 4; ++i) {
        const QuadVertex& v = vertices[i];
        out[i].position.x = static_cast<float>(a * v.x + c * v.y + tx);
        out[i].position.y = static_cast<float>(b * v.x + d * v.y + ty);
        out[i].tex_coord.x = v.u;
        out[i].tex_coord.y = v.v;
        out[i].color.a = alphaByte(std::clamp(static_cast<double>(v.alpha) * stateAlpha, 0.0, 1.0));
    }
    if (filter != nullptr && filter->mode == ColorFilter::Mode::Black) {
        for (int i = 0; i < 4; ++i) out[i].color.r = out[i].color.g = out[i].color.b = 0;
    } else if (filter != nullptr) {
        const unsigned tr = channel(filter->color, 16);
        const unsigned tg = channel(filter->color, 8);
        const unsigned tb = channel(filter->color, 0);
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t rgb = vertices[i].color;
            out[i].color.r = tinted(rgb, 16, tr);
            out[i].color.g = tinted(rgb, 8, tg);
            out[i].color.b = tinted(rgb, 0, tb);
        }
    } else {
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t rgb = vertices[i].color;
            out[i].color.r = channel(rgb, 16);
            out[i].color.g = channel(rgb, 8);
            out[i].color.b = channel(rgb, 0);
        }
    }
    if (!software_) {
        addIndices(base, true);
        ++batchQuads_;
    } else if (softwareCopyPath_ && snapForCopy(base, texture, drawState.blendMode)) {
        addIndices(base, true);
        ++batchQuads_;
    } else {
        // Any diagonal but the copy path's: SDL must not take a piece for a rectangle it can copy.
        const std::size_t pieces = subdivide(base);
        for (std::size_t k = 0; k < pieces; ++k) addIndices(base + k * 4, false);
        batchQuads_ += pieces;
    }
    ++current_.quads;
}

SDL_Vertex* RenderSupport::appendVertices(std::size_t count) {
    const std::size_t base = vertexCount_;
    if (vertices_.size() < base + count) vertices_.resize(std::max(base + count, 2 * vertices_.size()));
    vertexCount_ = base + count;
    return vertices_.data() + base;
}

int* RenderSupport::appendIndices(std::size_t count) {
    const std::size_t base = indexCount_;
    if (indices_.size() < base + count) indices_.resize(std::max(base + count, 2 * indices_.size()));
    indexCount_ = base + count;
    return indices_.data() + base;
}

void RenderSupport::addIndices(std::size_t base, bool copyDiagonal) {
    const SDL_Vertex* q = vertices_.data() + base;
    // Corners 0 and 3 are the top-left and bottom-right ones unless one axis is mirrored.
    const float turn = (q[1].position.x - q[0].position.x) * (q[2].position.y - q[0].position.y) -
                       (q[1].position.y - q[0].position.y) * (q[2].position.x - q[0].position.x);
    static constexpr std::array<int, 6> kThroughTopLeft = {0, 1, 3, 0, 3, 2};
    static constexpr std::array<int, 6> kThroughTopRight = {0, 1, 2, 1, 3, 2};
    const std::array<int, 6>& corners = (turn >= 0) == copyDiagonal ? kThroughTopLeft : kThroughTopRight;
    const int k = static_cast<int>(base);
    int* const out = appendIndices(corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i) out[i] = k + corners[i];
}

bool RenderSupport::snapForCopy(std::size_t base, const ConcreteTexture* texture, int blendMode) {
    SDL_Vertex* q = vertices_.data() + base;
    // SDL copies two triangles of one colour that form a rectangle on the screen's axes.
    const bool upright = q[0].position.x == q[2].position.x && q[1].position.x == q[3].position.x &&
                         q[0].position.y == q[1].position.y && q[2].position.y == q[3].position.y;
    if (!upright) return false;
    for (int i = 1; i < 4; ++i)
        if (std::memcmp(&q[i].color, &q[0].color, sizeof(SDL_Color)) != 0) return false;
    if (texture == nullptr) {
        // It fills a solid rectangle blended whatever the batch's mode.
        if (blendMode != SDL_BLENDMODE_BLEND) return false;
    } else {
        // The texture must lie along the same axes, and its source rectangle (texture coordinates times the
        // texture's size, cut to whole texels as SDL does) must come out exact.
        const bool alongAxes = q[0].tex_coord.x == q[2].tex_coord.x && q[1].tex_coord.x == q[3].tex_coord.x &&
                               q[0].tex_coord.y == q[1].tex_coord.y && q[2].tex_coord.y == q[3].tex_coord.y;
        if (!alongAxes) return false;
        const auto onTexels = [](float coordinate, double size) {
            const float texel = coordinate * static_cast<float>(size);
            return coordinate >= 0 && coordinate <= 1 && texel == std::floor(texel);
        };
        if (!onTexels(q[0].tex_coord.x, texture->nativeWidth()) ||
            !onTexels(q[1].tex_coord.x, texture->nativeWidth()) ||
            !onTexels(q[0].tex_coord.y, texture->nativeHeight()) ||
            !onTexels(q[2].tex_coord.y, texture->nativeHeight()))
            return false;
    }
    // Each edge to its nearest pixel: quads that meet at a fractional coordinate still meet.
    const float left = std::round(q[0].position.x);
    const float right = std::round(q[1].position.x);
    const float top = std::round(q[0].position.y);
    const float bottom = std::round(q[2].position.y);
    if (left == right || top == bottom) return false;  // it would vanish
    if (!(std::max(std::abs(left), std::abs(right)) < kMaxCopyCoordinate) ||
        !(std::max(std::abs(top), std::abs(bottom)) < kMaxCopyCoordinate))
        return false;
    q[0].position.x = q[2].position.x = left;
    q[1].position.x = q[3].position.x = right;
    q[0].position.y = q[1].position.y = top;
    q[2].position.y = q[3].position.y = bottom;
    return true;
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
        applyClip(batch_.clip);
        const auto mode = static_cast<SDL_BlendMode>(batch_.blendMode);
        auto* texture = static_cast<SDL_Texture*>(batch_.texture);
        if (texture != nullptr) {
            SDL_BlendMode blend = SDL_BLENDMODE_INVALID;
            if (SDL_GetTextureBlendMode(texture, &blend) != 0 || blend != mode) SDL_SetTextureBlendMode(texture, mode);
            const auto scale = static_cast<SDL_ScaleMode>(batch_.scaleMode);
            SDL_ScaleMode current = SDL_ScaleModeNearest;
            if (SDL_GetTextureScaleMode(texture, &current) != 0 || current != scale) {
                // SDL 2.26 applies a scale mode at once, to the draws still queued as well, and its GL renderers
                // bind the texture without noting it: what is queued goes out first, and this texture draws next.
                SDL_RenderFlush(renderer);
                SDL_SetTextureScaleMode(texture, scale);
            }
        } else {
            SDL_SetRenderDrawBlendMode(renderer, mode);
        }
        SDL_RenderGeometry(renderer, texture, vertices_.data(), static_cast<int>(vertexCount_), indices_.data(),
                           static_cast<int>(indexCount_));
        ++current_.drawCalls;
        if (batchReason_ != nullptr) ++(current_.breaks.*batchReason_);
    }
    batchReason_ = nullptr;
    vertexCount_ = 0;
    indexCount_ = 0;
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
