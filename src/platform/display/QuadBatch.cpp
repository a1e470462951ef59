/*
 * Collects quads as transformed vertex copies and replays them in the order they were added. Both
 * add methods end in one routine that bakes position and alpha into the copy, so later changes to
 * the source quad do not show here. Drawing passes each entry on separately under the batch's own
 * render state.
 */
#include "platform/display/QuadBatch.hpp"

#include <algorithm>

#include "platform/geom/Bounds.hpp"

namespace platform::display {

void QuadBatch::addQuad(const Quad& quad, double alpha, const geom::Matrix* matrix) {
    // An image passed as a plain quad must take the image path, or it would lose its texture and
    // smoothing.
    if (const auto* image = dynamic_cast<const Image*>(&quad)) {
        addImage(*image, alpha, matrix);
        return;
    }
    addVertices(quad, nullptr, TextureSmoothing::Bilinear, alpha, matrix);
}

void QuadBatch::addImage(const Image& image, double alpha, const geom::Matrix* matrix) {
    addVertices(image, image.texture(), image.smoothing, alpha, matrix);
}

void QuadBatch::addVertices(const Quad& quad, std::shared_ptr<Texture> texture, TextureSmoothing smoothing,
                            double alpha, const geom::Matrix* matrix) {
    const geom::Matrix m = matrix != nullptr ? *matrix : quad.transformationMatrix();
    // Alphas multiply without clamping: argument 0.5, quad 0.5 and corner 1 store 0.25.
    const double a = alpha * quad.alpha;
    Entry& entry = quads_.emplace_back();
    entry.texture = std::move(texture);
    entry.smoothing = smoothing;
    const QuadVertices& source = quad.vertexArray();
    for (std::size_t i = 0; i < 4; ++i) {
        QuadVertex v = source[i];
        const geom::Point p = m.transformPoint({v.x, v.y});
        v.x = static_cast<float>(p.x);
        v.y = static_cast<float>(p.y);
        v.alpha = static_cast<float>(v.alpha * a);
        entry.vertices[i] = v;
    }
}

void QuadBatch::reset() {
    quads_.clear();
}

void QuadBatch::render(RenderSupport& support, const RenderState& state) const {
    for (const Entry& entry : quads_) {
        const ConcreteTexture* base = nullptr;
        if (entry.texture) {
            // Looked up at each draw, since the texture can be disposed while the batch still
            // shares it.
            base = entry.texture->base();
            if (base == nullptr) continue;  // its texture was disposed
        }
        support.batchQuad(entry.vertices, base, entry.smoothing, state);
    }
}

geom::Rectangle QuadBatch::localBounds() const {
    geom::Bounds box;
    for (const Entry& entry : quads_)
        for (const QuadVertex& v : entry.vertices) box.add(v.x, v.y);
    return box.rect();
}

}  // namespace platform::display
