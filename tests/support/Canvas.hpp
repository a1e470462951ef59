// A test target on one of the headless host's back ends (OpenGL ES 2 unless told): its surface, render context and
// renderer, and the pixels of the last frame read back as the host reads a screenshot.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SurfacePixels.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/RenderContext.hpp"
#include "platform/display/RenderSupport.hpp"
#include "platform/runtime/OffscreenSurface.hpp"

namespace render_test {

/// Owns the surface; the context and renderer live inside and go first. Throws when the back end cannot start.
class Canvas {
public:
    explicit Canvas(int width, int height,
                    platform::runtime::RendererBackend backend = platform::runtime::RendererBackend::Gles2)
        : width_(width), height_(height) {
        surface_ = std::make_unique<platform::runtime::OffscreenSurface>(width, height, backend);
        context_ = std::make_unique<platform::display::RenderContext>(surface_->renderer(), surface_->lifetime());
        support_ = std::make_unique<platform::display::RenderSupport>(*context_);
        support_->setViewport({0, 0, static_cast<double>(width), static_cast<double>(height)}, width, height);
    }
    ~Canvas() {
        support_.reset();
        context_.reset();
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    [[nodiscard]] platform::display::RenderContext& context() { return *context_; }
    [[nodiscard]] platform::display::RenderSupport& support() { return *support_; }
    [[nodiscard]] platform::runtime::RendererBackend backend() const { return surface_->backend(); }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

    /// One whole frame of the tree, read back.
    void draw(const platform::display::DisplayObject& root, std::uint32_t clear = 0x202020) {
        support_->beginFrame(clear);
        support_->renderTree(root);
        support_->endFrame();
        capture();
    }
    /// Reads the frame back after drawing through support() directly.
    void capture() {
        std::string error;
        shot_ = surface_->capture(error);
        if (!shot_) throw std::runtime_error(error);
    }

    /// The last frame read back (ARGB8888), null before the first.
    [[nodiscard]] SDL_Surface* surface() const { return shot_.get(); }
    /// 0xAARRGGBB at a pixel of the last frame read back.
    [[nodiscard]] std::uint32_t pixel(int x, int y) const { return argbAt(*shot_, x, y); }
    [[nodiscard]] std::vector<std::uint32_t> pixels() const { return argbPixels(*shot_); }

private:
    int width_;
    int height_;
    std::unique_ptr<platform::runtime::OffscreenSurface> surface_;
    std::unique_ptr<platform::display::RenderContext> context_;
    std::unique_ptr<platform::display::RenderSupport> support_;
    platform::runtime::OffscreenSurface::Capture shot_;
};

}  // namespace render_test
