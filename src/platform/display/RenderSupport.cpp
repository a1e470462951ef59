#include "platform/display/RenderSupport.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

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

/// The next `count` items after the `used` ones of a batch buffer, to be filled in. The buffer only grows,
/// so nothing in it is cleared.
template <class T>
[[gnu::noinline]] void grow(std::vector<T>& buffer, std::size_t size) {
    buffer.resize(std::max(size, 2 * buffer.size()));
}

template <class T>
T* append(std::vector<T>& buffer, std::size_t& used, std::size_t count) {
    if (buffer.data() + used + count > std::to_address(buffer.end())) [[unlikely]]
        grow(buffer, used + count);
    T* const out = buffer.data() + used;
    used += count;
    return out;
}

/// The six indices of the quad whose corners start at index k: its two triangles share the diagonal through
/// corners 0 and 3 when `throughTopLeft`, else through corners 1 and 2.
void quadIndices(int* out, int k, bool throughTopLeft) {
    out[0] = k;
    out[1] = k + 1;
    out[2] = throughTopLeft ? k + 3 : k + 2;
    out[3] = throughTopLeft ? k : k + 1;
    out[4] = k + 3;
    out[5] = k + 2;
}

/// Twice the signed area of the triangle of corners 0, 1 and 2 of a quad: corners 0 and 3 are its top-left and
/// bottom-right ones when it is not negative, unless one axis is mirrored.
float turnOf(SDL_FPoint p0, SDL_FPoint p1, SDL_FPoint p2) {
    return (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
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
    std::size_t bytes = clips_.capacity() * sizeof(std::optional<geom::Rectangle>);
    for (const Batch& batch : pool_)
        bytes += batch.vertices.capacity() * sizeof(SDL_Vertex) + batch.indices.capacity() * sizeof(int);
    return bytes;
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
    for (Batch& batch : pool_) batch.quads = batch.vertexCount = batch.indexCount = 0;
    // The same slots in the same order every frame: each one's buffers settle at what the scene needs of it.
    for (std::size_t i = 0; i < kOpenBatches; ++i) open_[i] = static_cast<std::uint8_t>(i);
    openCount_ = 0;
    lastSent_.reset();
    clips_.clear();
    clip_.reset();
    pixelClip_.reset();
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
    flushAll();
    current_.frameMs = static_cast<double>(steadyNs() - frameStartNs_) / 1e6;
    stats_ = current_;
}

std::size_t RenderSupport::subdivide(Batch& batch, std::size_t base) {
    // Corners in the order top-left, top-right, bottom-left, bottom-right; a quad is a parallelogram, so a
    // point of it is P(s, t) = top-left + s * (top-right - top-left) + t * (bottom-left - top-left).
    const SDL_Vertex* const quad = batch.vertices.data() + base;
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
            batch.vertexCount = base;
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
    batch.vertexCount = base;
    const auto cut = [](double from, double to, int n, int i) {
        return static_cast<float>(from + (to - from) * static_cast<double>(i) / static_cast<double>(n));
    };
    for (int j = 0; j < nt; ++j) {
        const float ta = cut(t0, t1, nt, j);
        const float tb = cut(t0, t1, nt, j + 1);
        for (int i = 0; i < ns; ++i) {
            const float sa = cut(s0, s1, ns, i);
            const float sb = cut(s0, s1, ns, i + 1);
            SDL_Vertex* const piece = append(batch.vertices, batch.vertexCount, 4);
            piece[0] = at(sa, ta);
            piece[1] = at(sb, ta);
            piece[2] = at(sa, tb);
            piece[3] = at(sb, tb);
        }
    }
    return static_cast<std::size_t>(ns) * static_cast<std::size_t>(nt);
}

RenderSupport::PixelBox RenderSupport::pixelsOf(const Extent& extent, const std::optional<PixelRect>& clip) {
    PixelBox box{std::floor(extent.minX - 0.5F), std::floor(extent.minY - 0.5F), std::ceil(extent.maxX + 0.5F),
                 std::ceil(extent.maxY + 0.5F)};
    if (clip) {
        box.left = std::max(box.left, static_cast<float>(clip->x));
        box.top = std::max(box.top, static_cast<float>(clip->y));
        box.right = std::min(box.right, static_cast<float>(clip->x + clip->w));
        box.bottom = std::min(box.bottom, static_cast<float>(clip->y + clip->h));
    }
    return box;
}

RenderSupport::Batch& RenderSupport::batchFor(const DrawState& state, const Extent& extent) {
    // The latest batch of the state, unless one after it has something under the quad: that must stay below.
    const PixelBox box = pixelsOf(extent, state.clip);
    for (std::size_t k = openCount_; k-- > 0;) {
        Batch& batch = pool_[open_[k]];
        if (batch.state == state) return batch;
        if (pixelsOf(batch.extent, batch.state.clip).meets(box)) break;
    }
    return openBatch(state);
}

RenderSupport::Batch& RenderSupport::openBatch(const DrawState& state) {
    if (openCount_ == kOpenBatches) {
        flush(pool_[open_[0]]);
        std::rotate(open_.begin(), open_.begin() + 1, open_.end());  // its slot is the first free one
        --openCount_;
    }
    Batch& batch = pool_[open_[openCount_++]];
    batch.state = state;
    batch.extent = {};
    return batch;
}

void RenderSupport::batchQuad(const QuadVertices& vertices, const ConcreteTexture* texture, TextureSmoothing smoothing,
                              const RenderState& state) {
    if (pixelClip_ && (pixelClip_->w <= 0 || pixelClip_->h <= 0)) return;  // clipped away entirely
    void* const handle = texture != nullptr ? texture->handle() : nullptr;
    if (texture != nullptr && handle == nullptr) return;         // lost or disposed
    if (texture == nullptr) smoothing = TextureSmoothing::None;  // no sampling: not a state
    const BlendMode blend = state.blendMode == BlendMode::Auto ? BlendMode::Normal : state.blendMode;
    const auto blendMode = static_cast<int>(sdlBlend(blend));
    const auto scaleMode =
        static_cast<int>(smoothing == TextureSmoothing::None ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);

    const geom::Matrix& m = state.matrix;
    const double a = m.a * scaleX_;
    const double b = m.b * scaleY_;
    const double c = m.c * scaleX_;
    const double d = m.d * scaleY_;
    const double tx = m.tx * scaleX_ + offsetX_;
    const double ty = m.ty * scaleY_ + offsetY_;
    SDL_FPoint corner[4];
    for (int i = 0; i < 4; ++i) {
        const QuadVertex& v = vertices[i];
        corner[i] = {static_cast<float>(a * v.x + c * v.y + tx), static_cast<float>(b * v.x + d * v.y + ty)};
    }
    // Plain comparisons: this runs for every quad. All pixels when a corner is not finite.
    const auto lesser = [](float p, float q) { return p < q ? p : q; };
    const auto greater = [](float p, float q) { return p > q ? p : q; };
    Extent extent{lesser(lesser(corner[0].x, corner[1].x), lesser(corner[2].x, corner[3].x)),
                  lesser(lesser(corner[0].y, corner[1].y), lesser(corner[2].y, corner[3].y)),
                  greater(greater(corner[0].x, corner[1].x), greater(corner[2].x, corner[3].x)),
                  greater(greater(corner[0].y, corner[1].y), greater(corner[2].y, corner[3].y))};
    if (!std::isfinite(extent.minX + extent.minY + extent.maxX + extent.maxY + corner[0].x + corner[1].x + corner[2].x +
                       corner[3].x + corner[0].y + corner[1].y + corner[2].y + corner[3].y)) {
        constexpr float kAll = std::numeric_limits<float>::infinity();
        extent = {-kAll, -kAll, kAll, kAll};
    }

    const DrawState drawState{handle, blendMode, scaleMode, pixelClip_};
    Batch& batch = openCount_ > 0 && pool_[open_[openCount_ - 1]].state == drawState ? pool_[open_[openCount_ - 1]]
                                                                                     : batchFor(drawState, extent);
    batch.extent.add(extent);

    const double stateAlpha = state.alpha;
    const ColorFilter* const filter = state.filter ? &*state.filter : nullptr;
    const auto colorOf = [stateAlpha, filter](const QuadVertex& v) -> SDL_Color {
        const std::uint8_t alpha = alphaByte(std::clamp(static_cast<double>(v.alpha) * stateAlpha, 0.0, 1.0));
        if (filter == nullptr) return {channel(v.color, 16), channel(v.color, 8), channel(v.color, 0), alpha};
        if (filter->mode == ColorFilter::Mode::Black) return {0, 0, 0, alpha};
        const std::uint32_t tint = filter->color;
        return {tinted(v.color, 16, channel(tint, 16)), tinted(v.color, 8, channel(tint, 8)),
                tinted(v.color, 0, channel(tint, 0)), alpha};
    };
    const std::size_t base = batch.vertexCount;
    SDL_Vertex* const out = append(batch.vertices, batch.vertexCount, 4);
    for (int i = 0; i < 4; ++i) {
        out[i].position = corner[i];
        out[i].tex_coord = {vertices[i].u, vertices[i].v};
    }
    // Most quads have one colour and alpha at every corner: then it is worked out once.
    const bool oneColor = vertices[1].color == vertices[0].color && vertices[2].color == vertices[0].color &&
                          vertices[3].color == vertices[0].color && vertices[1].alpha == vertices[0].alpha &&
                          vertices[2].alpha == vertices[0].alpha && vertices[3].alpha == vertices[0].alpha;
    if (oneColor) {
        const SDL_Color color = colorOf(vertices[0]);
        for (int i = 0; i < 4; ++i) out[i].color = color;
    } else {
        for (int i = 0; i < 4; ++i) out[i].color = colorOf(vertices[i]);
    }
    if (!software_) {
        quadIndices(append(batch.indices, batch.indexCount, 6), static_cast<int>(base),
                    turnOf(out[0].position, out[1].position, out[2].position) >= 0);
        ++batch.quads;
    } else if (softwareCopyPath_ && snapForCopy(batch, base, texture, blendMode)) {
        addIndices(batch, base, true);
        ++batch.quads;
    } else {
        // Any diagonal but the copy path's: SDL must not take a piece for a rectangle it can copy.
        const std::size_t pieces = subdivide(batch, base);
        for (std::size_t k = 0; k < pieces; ++k) addIndices(batch, base + k * 4, false);
        batch.quads += pieces;
    }
    ++current_.quads;
}

void RenderSupport::addIndices(Batch& batch, std::size_t base, bool copyDiagonal) {
    const SDL_Vertex* q = batch.vertices.data() + base;
    const float turn = turnOf(q[0].position, q[1].position, q[2].position);
    quadIndices(append(batch.indices, batch.indexCount, 6), static_cast<int>(base), (turn >= 0) == copyDiagonal);
}

bool RenderSupport::snapForCopy(Batch& batch, std::size_t base, const ConcreteTexture* texture, int blendMode) {
    SDL_Vertex* q = batch.vertices.data() + base;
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

void RenderSupport::flush(Batch& batch) {
    if (batch.quads == 0) return;
    SDL_Renderer* renderer = context_.renderer();
    if (renderer != nullptr && context_.rendererAlive()) {
        const DrawState& state = batch.state;
        applyClip(state.clip);
        const auto mode = static_cast<SDL_BlendMode>(state.blendMode);
        auto* texture = static_cast<SDL_Texture*>(state.texture);
        if (texture != nullptr) {
            SDL_BlendMode blend = SDL_BLENDMODE_INVALID;
            if (SDL_GetTextureBlendMode(texture, &blend) != 0 || blend != mode) SDL_SetTextureBlendMode(texture, mode);
            const auto scale = static_cast<SDL_ScaleMode>(state.scaleMode);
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
        SDL_RenderGeometry(renderer, texture, batch.vertices.data(), static_cast<int>(batch.vertexCount),
                           batch.indices.data(), static_cast<int>(batch.indexCount));
        ++current_.drawCalls;
        if (lastSent_ && !(*lastSent_ == state)) {
            const DrawState& last = *lastSent_;
            int BatchBreaks::*reason = state.texture != last.texture       ? &BatchBreaks::texture
                                       : state.blendMode != last.blendMode ? &BatchBreaks::blendMode
                                       : state.scaleMode != last.scaleMode ? &BatchBreaks::scaleMode
                                                                           : &BatchBreaks::clip;
            ++(current_.breaks.*reason);
        }
        lastSent_ = state;
    }
    batch.vertexCount = 0;
    batch.indexCount = 0;
    batch.quads = 0;
}

void RenderSupport::flushAll() {
    for (std::size_t k = 0; k < openCount_; ++k) flush(pool_[open_[k]]);
    openCount_ = 0;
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
