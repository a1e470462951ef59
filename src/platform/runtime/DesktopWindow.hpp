// The desktop window: SDL events turned into the native stage's size, focus, key and touch events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/native/RenderSurface.hpp"
#include "platform/runtime/RendererBackend.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Cursor;
union SDL_Event;

namespace platform::runtime {

class Runtime;

/// Resizable; the design canvas is letterboxed and centred in it. Escape is the back key; Alt+Enter and
/// F11 toggle desktop fullscreen; losing focus or minimising deactivates, their return activates.
/// It is the stage's render surface while it exists: drawing is in canvas units (the logical size), and
/// a frame is shown at the end of its loop turn, after the frame hook. Its window events are read in the
/// input phase of every runtime frame while it exists.
class DesktopWindow final : public native::IRenderSurface {
public:
    /// Called after each frame with its number (from 1) and whether it is the last of the run.
    using FrameHook = std::function<void(std::uint64_t frame, bool last)>;

    struct Options {
        std::string title = "Soliva";
        int canvasWidth = 480;
        int canvasHeight = 762;
        /// The one back end to draw with; without it OpenGL ES 2, else OpenGL, else SDL's software renderer.
        std::optional<RendererBackend> renderer;
    };

    /// Throws std::runtime_error when SDL cannot open a window, RendererUnavailable when no renderer (or not the
    /// one asked for) starts on it.
    DesktopWindow(Runtime& runtime, Options options);
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// Runs until the window is closed, the runtime asks to exit or `frames` have run (0 = no cap).
    std::uint64_t run(std::uint64_t frames = 0);
    void setFrameHook(FrameHook hook) { hook_ = std::move(hook); }

    [[nodiscard]] SDL_Window* window() const { return window_; }
    [[nodiscard]] RendererBackend backend() const { return backend_; }

    // IRenderSurface
    [[nodiscard]] SDL_Renderer* renderer() override { return renderer_; }
    [[nodiscard]] int pixelWidth() const override { return options_.canvasWidth; }
    [[nodiscard]] int pixelHeight() const override { return options_.canvasHeight; }
    void present() override { presented_ = true; }
    /// Reads the frame not yet shown (call it from the frame hook).
    bool writePng(const std::string& path, std::string& error) override;
    [[nodiscard]] std::weak_ptr<const void> lifetime() const override { return alive_; }

private:
    void pollEvents();
    void handle(const SDL_Event& event);
    void toggleFullscreen();
    void show();
    void applyCursor();

    Runtime& runtime_;
    Options options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    RendererBackend backend_ = RendererBackend::Software;
    SDL_Cursor* cursor_ = nullptr;
    std::string cursorForm_ = "auto";
    bool quit_ = false;
    bool mouseDown_ = false;
    bool presented_ = false;
    FrameHook hook_;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace platform::runtime
