// The frame renderer: collects quads into a few open batches, one per state SDL draws with (SDL texture, blend
// mode, scale mode, clip rect), letting a quad join an earlier batch of its state when it overlaps nothing drawn
// between, and sends each batch in one geometry call, in painter's order.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/display/BlendMode.hpp"
#include "platform/display/QuadVertex.hpp"
#include "platform/geom/Matrix.hpp"
#include "platform/geom/Rectangle.hpp"

struct SDL_Renderer;  // NOLINT(bugprone-forward-declaration-namespace): SDL's own type, global
struct SDL_Vertex;

namespace platform::display {

class ConcreteTexture;
class DisplayObject;
class RenderContext;

/// What the traversal hands each object: the combined transform to stage space, the combined alpha,
/// the effective blend mode and the colour filter of the nearest ancestor that has one.
struct RenderState {
    geom::Matrix matrix;
    double alpha = 1;
    BlendMode blendMode = BlendMode::Normal;
    std::optional<ColorFilter> filter;

    /// The state for a child: its transform after ours, alpha multiplied, blend mode and filter inherited
    /// unless the child sets its own.
    [[nodiscard]] RenderState forChild(const DisplayObject& child) const;
};

/// Why each batch of a frame after its first began: what SDL had to be told anew. A break that changes several
/// is counted once, under the first of texture, blend mode, scale mode, clip.
struct BatchBreaks {
    int texture = 0;
    int blendMode = 0;
    int scaleMode = 0;
    int clip = 0;
    [[nodiscard]] int total() const { return texture + blendMode + scaleMode + clip; }
    friend bool operator==(const BatchBreaks&, const BatchBreaks&) = default;
};

/// Counters of the last finished frame.
struct RenderStats {
    int drawCalls = 0;
    int quads = 0;
    BatchBreaks breaks;
    double frameMs = 0;
};

/// Owned by the display framework (or a test); borrows the render context, which must outlive it.
/// Up to kOpenBatches batches stay open in painter's order, each with its state, its own vertex and index
/// buffers and the pixel box of its quads. A quad goes to the latest open batch of its state unless a later
/// batch's box meets its own: quads that do not overlap may be drawn in either order. With no such batch it
/// opens a new one at the end, sending the first when all are in use. The buffers are a pool reused from frame
/// to frame: no allocation in the steady state.
/// On SDL's software renderer an axis-aligned quad of one colour goes out snapped to whole pixels, its two
/// triangles sharing the diagonal SDL turns back into its copy path; any other quad is cut into pieces small
/// enough for SDL's triangle filler. The GPU back ends get every quad as it is.
class RenderSupport {
public:
    explicit RenderSupport(RenderContext& context);
    ~RenderSupport();
    RenderSupport(const RenderSupport&) = delete;
    RenderSupport& operator=(const RenderSupport&) = delete;

    /// Clears the target with the colour and starts a frame.
    void beginFrame(std::uint32_t clearColor);
    /// Draws the tree under `root` (its own transform included) into the current frame.
    void renderTree(const DisplayObject& root);
    /// Sends what is still batched; fills stats(). The host presents afterwards.
    void endFrame();

    /// Adds one quad. `texture` null means untextured (solid colour). Called by leaves from render().
    /// A texture without a GPU texture (lost context) draws nothing.
    void batchQuad(const QuadVertices& vertices, const ConcreteTexture* texture, TextureSmoothing smoothing,
                   const RenderState& state);
    /// Clip rect in stage space; nested clips intersect. Containers call these around their children.
    void pushClip(const geom::Rectangle& stageRect);
    void popClip();
    /// The current clip in stage space, if any.
    [[nodiscard]] const std::optional<geom::Rectangle>& currentClip() const;

    /// The stage-to-pixel transform of the viewport (scale and offset), set by the framework.
    void setViewport(const geom::Rectangle& viewportPixels, double stageWidth, double stageHeight);

    /// On SDL's software renderer: false sends every quad as triangles cut into pieces, as before the copy path
    /// was used (benchmarks compare the two). True by default.
    void setSoftwareCopyPath(bool on) { softwareCopyPath_ = on; }

    /// The colour byte of an alpha in [0, 1]: alpha * 255 rounded to the nearest, halves up, as std::lround does.
    [[nodiscard]] static std::uint8_t alphaByte(double alpha);

    [[nodiscard]] const RenderStats& stats() const { return stats_; }
    [[nodiscard]] RenderContext& context() { return context_; }
    /// Bytes reserved by all the pooled vertex and index buffers and the clip stack (they only grow).
    [[nodiscard]] std::size_t bufferCapacity() const;

private:
    struct PixelRect {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        friend bool operator==(const PixelRect&, const PixelRect&) = default;
    };
    /// What SDL draws a batch with.
    struct DrawState {
        void* texture = nullptr;  ///< the SDL_Texture, null for solid colour
        int blendMode = 0;        ///< SDL_BlendMode
        int scaleMode = 0;        ///< SDL_ScaleMode; nearest for solid colour
        std::optional<PixelRect> clip;
        friend bool operator==(const DrawState&, const DrawState&) = default;
    };
    /// A box of whole output pixels, right and bottom edges excluded; empty when it has no width or height.
    struct PixelBox {
        float left = 0;
        float top = 0;
        float right = 0;
        float bottom = 0;
        [[nodiscard]] bool meets(const PixelBox& o) const {
            return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
        }
    };
    /// The extent of corners in output pixels, as they are; empty (min above max) before the first.
    struct Extent {
        float minX = std::numeric_limits<float>::infinity();
        float minY = std::numeric_limits<float>::infinity();
        float maxX = -std::numeric_limits<float>::infinity();
        float maxY = -std::numeric_limits<float>::infinity();
        void add(const Extent& o) {
            if (o.minX < minX) minX = o.minX;
            if (o.minY < minY) minY = o.minY;
            if (o.maxX > maxX) maxX = o.maxX;
            if (o.maxY > maxY) maxY = o.maxY;
        }
    };
    /// The whole pixels quads of that extent may touch under the clip: a pixel is drawn when its centre is inside,
    /// or when snapping moves an edge half a pixel out, so the extent widened by half a pixel a side and cut out
    /// to whole pixels.
    [[nodiscard]] static PixelBox pixelsOf(const Extent& extent, const std::optional<PixelRect>& clip);
    /// Quads of one state collected for one geometry call.
    struct Batch {
        DrawState state;
        Extent extent;  ///< of its quads' corners; pixelsOf(extent, state.clip) is what they may touch
        std::size_t quads = 0;
        std::vector<SDL_Vertex> vertices;  // the batch's are the first vertexCount
        std::vector<int> indices;          // the batch's are the first indexCount
        std::size_t vertexCount = 0;
        std::size_t indexCount = 0;
    };
    /// How many batches may be open at once.
    static constexpr std::size_t kOpenBatches = 16;
    /// SDL's software renderer reads outside the texture on triangles that span about a thousand pixels or
    /// more, so a quad larger than this (in output pixels) is drawn as a grid of smaller ones.
    static constexpr float kMaxQuadSpan = 256;
    /// The most pieces a side of what shows of one quad.
    static constexpr int kMaxPieces = 64;
    /// SDL's copy path crashes on rectangles some 32,000 pixels wide: a quad reaching past this many pixels from
    /// the origin goes out as triangles, cut into pieces, instead.
    static constexpr float kMaxCopyCoordinate = 8192;

    /// Sends the batch and empties it. Out of line: the quads' own path stays small.
    [[gnu::noinline]] void flush(Batch& batch);
    /// Sends every open batch, in order.
    void flushAll();
    /// The open batch that takes a quad of `state` whose box is `box`, opened at the end when none may.
    Batch& batchFor(const DrawState& state, const Extent& extent);
    /// Opens a batch at the end, sending the first open one when all are in use. Out of line, as flush.
    [[gnu::noinline]] Batch& openBatch(const DrawState& state);
    /// Replaces the quad whose four vertices start at `base`, when it is too large, by a grid of pieces over the
    /// part of it that can show; returns how many quads now stand there (0 when none of it shows).
    std::size_t subdivide(Batch& batch, std::size_t base);
    /// On the software renderer: snaps the quad at `base` to whole pixels when SDL will draw it by its copy
    /// path and no edge collapses; true when it did (the quad then goes out on the copy path's diagonal).
    static bool snapForCopy(Batch& batch, std::size_t base, const ConcreteTexture* texture, int blendMode);
    /// Appends the indices of the quad at `base`, its triangles sharing the diagonal through its top-left and
    /// bottom-right corners when `copyDiagonal`, else the other one.
    static void addIndices(Batch& batch, std::size_t base, bool copyDiagonal);
    void updatePixelClip();
    void applyClip(const std::optional<PixelRect>& clip);

    RenderContext& context_;
    geom::Rectangle viewportPixels_;
    RenderStats stats_;
    RenderStats current_;
    SDL_Renderer* checkedRenderer_ = nullptr;
    bool software_ = false;  ///< the renderer is SDL's software one
    bool softwareCopyPath_ = true;
    std::vector<std::optional<geom::Rectangle>> clips_;
    std::optional<geom::Rectangle> clip_;
    std::optional<PixelRect> pixelClip_;
    double scaleX_ = 1;
    double scaleY_ = 1;
    double offsetX_ = 0;
    double offsetY_ = 0;
    std::array<Batch, kOpenBatches> pool_;
    std::array<std::uint8_t, kOpenBatches> open_{};  ///< pool indices, the open batches' first in painter's order
    std::size_t openCount_ = 0;
    std::optional<DrawState> lastSent_;  ///< the state of the batch of this frame sent last
    std::optional<PixelRect> appliedClip_;
    std::int64_t frameStartNs_ = 0;
};

}  // namespace platform::display
