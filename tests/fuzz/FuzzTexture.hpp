// A real 64 x 64 texture on SDL's software renderer over a memory surface, made once, for the loaders that
// cut regions out of a texture; no window and no SDL subsystem. The fuzz target keeps it for the whole run.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/display/RenderContext.hpp"
#include "platform/display/Texture.hpp"

namespace fuzz {

class FuzzTexture {
public:
    /// The shared texture; aborts when the software renderer cannot be made (a broken setup, not an input).
    static std::shared_ptr<platform::display::Texture> get() {
        static FuzzTexture instance;
        return instance.texture_;
    }

    ~FuzzTexture() {
        texture_.reset();
        context_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    FuzzTexture(const FuzzTexture&) = delete;
    FuzzTexture& operator=(const FuzzTexture&) = delete;

private:
    FuzzTexture() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (renderer_ == nullptr) std::abort();
        context_ = std::make_unique<platform::display::RenderContext>(renderer_);
        const std::vector<std::uint8_t> rgba(std::size_t{64} * 64 * 4, 0xFF);
        texture_ = platform::display::Texture::fromPixels(*context_, rgba, 64, 64, 1, false);
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<platform::display::RenderContext> context_;
    std::shared_ptr<platform::display::Texture> texture_;
};

}  // namespace fuzz
