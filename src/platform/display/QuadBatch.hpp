// A display object that holds many quads copied from images and quads, drawn in the order added.
#pragma once

#include <memory>
#include <vector>

#include "platform/display/Image.hpp"

namespace platform::display {

/// Copies the vertices (transformed into the batch's space) and keeps a share of each texture.
class QuadBatch : public DisplayObject {
public:
    /// `matrix` maps the quad's space into the batch (default: the quad's own transform); alpha multiplies.
    void addQuad(const Quad& quad, double alpha = 1, const geom::Matrix* matrix = nullptr);
    void addImage(const Image& image, double alpha = 1, const geom::Matrix* matrix = nullptr);
    void reset();
    [[nodiscard]] std::size_t numQuads() const { return quads_.size(); }

    void render(RenderSupport& support, const RenderState& state) const override;

protected:
    [[nodiscard]] geom::Rectangle localBounds() const override;

private:
    void addVertices(const Quad& quad, std::shared_ptr<Texture> texture, TextureSmoothing smoothing, double alpha,
                     const geom::Matrix* matrix);

    struct Entry {
        QuadVertices vertices;
        std::shared_ptr<Texture> texture;
        TextureSmoothing smoothing;
    };
    std::vector<Entry> quads_;
};

}  // namespace platform::display
