// A small software-rendered target for tests: surface, renderer, render context and renderer, pixel reads.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "SurfacePixels.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/RenderContext.hpp"
#include "platform/display/RenderSupport.hpp"
#include "platform/display/Texture.hpp"

namespace render_test {

/// Owns the surface and renderer; the context and renderer live inside and go first.
class SoftwareCanvas {
public:
    // Builds from the bottom up, because each layer holds the one before: the renderer draws into
    // the surface's memory, the context takes the renderer, and the render support takes the
    // context.
    SoftwareCanvas(int width, int height) : width_(width), height_(height) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_ == nullptr) throw std::runtime_error(SDL_GetError());
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (renderer_ == nullptr) throw std::runtime_error(SDL_GetError());
        context_ = std::make_unique<platform::display::RenderContext>(renderer_, alive_);
        support_ = std::make_unique<platform::display::RenderSupport>(*context_);
        support_->setViewport({0, 0, static_cast<double>(width), static_cast<double>(height)}, width, height);
    }
    // Takes the layers down in reverse order. The explicit resets matter: members are destroyed
    // only after this body, so without them the support and context would outlive the SDL renderer
    // they were built on.
    ~SoftwareCanvas() {
        support_.reset();
        context_.reset();
        // Gives up the canvas's share before the renderer is destroyed, so a weak_ptr to it
        // expires here once no other owner is left.
        alive_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    [[nodiscard]] platform::display::RenderContext& context() { return *context_; }
    [[nodiscard]] platform::display::RenderSupport& support() { return *support_; }
    [[nodiscard]] SDL_Surface* surface() const { return surface_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

    /// One whole frame of the tree.
    void draw(const platform::display::DisplayObject& root, std::uint32_t clear = 0x202020) {
        support_->beginFrame(clear);
        support_->renderTree(root);
        support_->endFrame();
        // SDL may queue draw commands. Flushing makes them reach the surface, whose memory pixel()
        // and pixels() read directly without going through the renderer.
        SDL_RenderFlush(renderer_);
    }

    /// 0xAARRGGBB at a pixel.
    [[nodiscard]] std::uint32_t pixel(int x, int y) const { return argbAt(*surface_, x, y); }
    [[nodiscard]] std::vector<std::uint32_t> pixels() const { return argbPixels(*surface_); }

private:
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // Initialised here, before the constructor body runs, so the context is handed a non-null
    // pointer.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
    std::unique_ptr<platform::display::RenderContext> context_;
    std::unique_ptr<platform::display::RenderSupport> support_;
};

/// Solid RGBA8 pixels, or a checkerboard of two colours (0xRRGGBBAA) in cells of `cell` pixels.
inline std::vector<std::uint8_t> checker(int width, int height, int cell, std::uint32_t a, std::uint32_t b) {
    std::vector<std::uint8_t> out;
    // The cast comes first so that the whole product is computed in size_t rather than int.
    out.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The parity of column plus row of the cell picks the colour. With cell 2, pixel (3,
            // 0) gives 1 + 0, odd, so b; pixel (3, 2) gives 1 + 1, even, so a. A cell of 0 would
            // divide by zero.
            const std::uint32_t c = (((x / cell) + (y / cell)) % 2 == 0) ? a : b;
            // Shifting fixes the byte order as R, G, B, A on any endianness: 0xFF8000C0 is stored
            // as FF, 80, 00, C0.
            out.push_back(static_cast<std::uint8_t>(c >> 24));
            out.push_back(static_cast<std::uint8_t>(c >> 16));
            out.push_back(static_cast<std::uint8_t>(c >> 8));
            out.push_back(static_cast<std::uint8_t>(c));
        }
    }
    return out;
}

/// A 4 x 4 texture of one colour (0xRRGGBBAA) on the canvas's context.
inline std::shared_ptr<platform::display::ConcreteTexture> solidTexture(SoftwareCanvas& canvas, std::uint32_t rgba) {
    // Both colours are the same, so the cell size has no effect on the result.
    return platform::display::Texture::fromPixels(canvas.context(), checker(4, 4, 4, rgba, rgba), 4, 4);
}

// These three helpers take the 0xAARRGGBB values that pixel() returns, not the 0xRRGGBBAA ones
// given to checker() and solidTexture(). For 0xFF336699 red is 0x33; an RGBA value passed here
// would yield its green instead.
inline int red(std::uint32_t argb) {
    return static_cast<int>((argb >> 16) & 0xFF);
}
inline int green(std::uint32_t argb) {
    return static_cast<int>((argb >> 8) & 0xFF);
}
inline int blue(std::uint32_t argb) {
    return static_cast<int>(argb & 0xFF);
}

}  // namespace render_test
