// A texture without pixels for tests: a size and a frame, no GPU.
#pragma once

#include <memory>
#include <optional>

#include "platform/display/Texture.hpp"

namespace display_test {

// Answers size questions from plain numbers and lays out a quad without any GPU object behind it.
// With a frame, width and height report the frame's size while the native sizes and the vertices
// keep the texture's own.
class FakeTexture final : public platform::display::Texture {
public:
    FakeTexture(double w, double h, std::optional<platform::geom::Rectangle> frame = std::nullopt)
        : w_(w), h_(h), frame_(frame) {}

    [[nodiscard]] double width() const override { return frame_ ? frame_->width : w_; }
    [[nodiscard]] double height() const override { return frame_ ? frame_->height : h_; }
    [[nodiscard]] double nativeWidth() const override { return w_; }
    [[nodiscard]] double nativeHeight() const override { return h_; }
    [[nodiscard]] double scale() const override { return 1; }
    [[nodiscard]] const std::optional<platform::geom::Rectangle>& frame() const override { return frame_; }
    [[nodiscard]] const platform::display::ConcreteTexture* base() const override { return nullptr; }
    void setupVertices(platform::display::QuadVertices& v) const override {
        // The frame's offset is negated: a frame at x -5 around a texture 10 wide puts the quad at
        // x 5 to 15.
        const double ox = frame_ ? -frame_->x : 0;
        const double oy = frame_ ? -frame_->y : 0;
        // Corner order is top left, top right, bottom left, bottom right, which is why indices 1
        // and 3 get u 1 and indices 2 and 3 get v 1.
        const double xs[4] = {ox, ox + w_, ox, ox + w_};
        const double ys[4] = {oy, oy, oy + h_, oy + h_};
        for (int i = 0; i < 4; ++i) {
            v[i].x = static_cast<float>(xs[i]);
            v[i].y = static_cast<float>(ys[i]);
            v[i].u = (i == 1 || i == 3) ? 1.0F : 0.0F;
            v[i].v = (i >= 2) ? 1.0F : 0.0F;
        }
    }
    void dispose() override {}

    static std::shared_ptr<FakeTexture> make(double w, double h) { return std::make_shared<FakeTexture>(w, h); }

private:
    double w_;
    double h_;
    std::optional<platform::geom::Rectangle> frame_;
};

}  // namespace display_test
