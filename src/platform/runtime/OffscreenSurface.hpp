// The headless render target: a window of SDL's offscreen video driver with an OpenGL ES 2 (or OpenGL) context
// over EGL, Mesa's llvmpipe on a machine without a GPU; a memory surface under SDL's software renderer when
// neither starts.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/native/RenderSurface.hpp"
#include "platform/runtime/RendererBackend.hpp"

struct SDL_Surface;
struct SDL_Window;

namespace platform::runtime {

/// Owns the window or surface, the renderer and the video system's share it started. Frames stay unshown:
/// present() sends what is queued and flushes the GL context, and reads come back through SDL_RenderReadPixels on every back end.
class OffscreenSurface final : public native::IRenderSurface {
public:
    struct FreeSurface {
        void operator()(SDL_Surface* surface) const;
    };
    using Capture = std::unique_ptr<SDL_Surface, FreeSurface>;

    /// Tries the back ends best first, or only `forced`, through RendererChoice (mode "offscreen"); throws
    /// RendererUnavailable when none starts. The target starts cleared to opaque black.
    OffscreenSurface(int width, int height, std::optional<RendererBackend> forced = std::nullopt);
    ~OffscreenSurface() override;
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    [[nodiscard]] RendererBackend backend() const { return backend_; }
    /// The frame drawn so far as an ARGB8888 surface of the target's size (queued draws go out first); null with
    /// a message in `error` when it cannot be read.
    [[nodiscard]] Capture capture(std::string& error);

    // IRenderSurface
    [[nodiscard]] SDL_Renderer* renderer() override { return renderer_; }
    [[nodiscard]] int pixelWidth() const override { return width_; }
    [[nodiscard]] int pixelHeight() const override { return height_; }
    void present() override;
    bool writePng(const std::string& path, std::string& error) override;
    [[nodiscard]] std::weak_ptr<const void> lifetime() const override { return alive_; }

private:
    SDL_Renderer* openGpu(RendererBackend backend);
    SDL_Renderer* openSoftware();
    bool startVideo();
    void stopVideo();

    int width_;
    int height_;
    RendererBackend backend_ = RendererBackend::Software;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    void (*glFlush_)() = nullptr;  // the GL context's, on the GPU back ends
    bool videoStarted_ = false;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace platform::runtime
