// What a host draws into: the platform renderer and its presentation. Set on the native stage by the host.
#pragma once

#include <memory>
#include <string>

struct SDL_Renderer;

namespace platform::native {

/// Owned by the host (window or headless); the stage only borrows it.
class IRenderSurface {
public:
    virtual ~IRenderSurface() = default;
    /// The renderer textures and geometry go to (OpenGL ES 2 where it starts, else OpenGL, else SDL's software one).
    [[nodiscard]] virtual SDL_Renderer* renderer() = 0;
    /// Output size in pixels.
    [[nodiscard]] virtual int pixelWidth() const = 0;
    [[nodiscard]] virtual int pixelHeight() const = 0;
    /// Shows the frame (a window) or keeps it (headless).
    virtual void present() = 0;
    /// Writes the last presented frame as PNG; false with a message in `error` on failure.
    virtual bool writePng(const std::string& path, std::string& error) = 0;
    /// Expires when the host destroys the renderer (which frees every texture made on it): holders of
    /// textures check it before handing them back.
    [[nodiscard]] virtual std::weak_ptr<const void> lifetime() const = 0;
};

}  // namespace platform::native
