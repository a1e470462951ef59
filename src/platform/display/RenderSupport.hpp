// The frame renderer: collects quads in painter's order into reused vertex batches and sends each
// run of quads that SDL draws with one state (SDL texture, blend mode, scale mode, clip rect) in one geometry call.
#pragma once

#include <cstdint>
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
/// Buffers are reused from frame to frame: no allocation in the steady state.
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
    /// Bytes reserved by the vertex and index buffers (they only grow).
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
    /// SDL's software renderer reads outside the texture on triangles that span about a thousand pixels or
    /// more, so a quad larger than this (in output pixels) is drawn as a grid of smaller ones.
    static constexpr float kMaxQuadSpan = 256;
    /// The most pieces a side of what shows of one quad.
    static constexpr int kMaxPieces = 64;
    /// SDL's copy path crashes on rectangles some 32,000 pixels wide: a quad reaching past this many pixels from
    /// the origin goes out as triangles, cut into pieces, instead.
    static constexpr float kMaxCopyCoordinate = 8192;

    /// Sends the batch. Out of line: the quads' own path stays small.
    [[gnu::noinline]] void flush();
    /// Replaces the quad whose four vertices start at `base`, when it is too large, by a grid of pieces over the
    /// part of it that can show; returns how many quads now stand there (0 when none of it shows).
    std::size_t subdivide(std::size_t base);
    /// On the software renderer: snaps the quad at `base` to whole pixels when SDL will draw it by its copy
    /// path and no edge collapses; true when it did (the quad then goes out on the copy path's diagonal).
    bool snapForCopy(std::size_t base, const ConcreteTexture* texture, int blendMode);
    /// Appends the indices of the quad at `base`, its triangles sharing the diagonal through its top-left and
    /// bottom-right corners when `copyDiagonal`, else the other one.
    void addIndices(std::size_t base, bool copyDiagonal);
    void updatePixelClip();
    void applyClip(const std::optional<PixelRect>& clip);

    RenderContext& context_;
    geom::Rectangle viewportPixels_;
    RenderStats stats_;
    RenderStats current_;
    std::vector<SDL_Vertex> vertices_;  // the batch's are the first vertexCount_
    std::vector<int> indices_;          // the batch's are the first indexCount_
    std::size_t vertexCount_ = 0;
    std::size_t indexCount_ = 0;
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
    // The run being collected.
    std::size_t batchQuads_ = 0;
    DrawState batch_;
    int BatchBreaks::*batchReason_ = nullptr;  ///< what began the batch, if it follows another
    std::optional<PixelRect> appliedClip_;
    std::int64_t frameStartNs_ = 0;
};

}  // namespace platform::display
