// The desktop window: SDL events turned into the native stage's size, focus, key and touch events.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Cursor;
union SDL_Event;

namespace platform::runtime {

class Runtime;

/// Resizable; the design canvas is letterboxed and centred in it. Escape is the back key; Alt+Enter and
/// F11 toggle desktop fullscreen; losing focus or minimising deactivates, their return activates.
class DesktopWindow {
public:
    struct Options {
        std::string title = "Soliva";
        int canvasWidth = 480;
        int canvasHeight = 762;
    };

    /// Throws std::runtime_error when SDL cannot open a window.
    DesktopWindow(Runtime& runtime, Options options);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// Runs until the window is closed, the runtime asks to exit or `frames` have run (0 = no cap).
    std::uint64_t run(std::uint64_t frames = 0);

    [[nodiscard]] SDL_Window* window() const { return window_; }
    [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }

private:
    void handle(const SDL_Event& event);
    void toggleFullscreen();
    void present();
    void applyCursor();

    Runtime& runtime_;
    Options options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Cursor* cursor_ = nullptr;
    std::string cursorForm_ = "auto";
    bool quit_ = false;
    bool mouseDown_ = false;
};

}  // namespace platform::runtime
