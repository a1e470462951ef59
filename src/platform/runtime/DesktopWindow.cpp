/*
 * Runs the application in an SDL window: it opens the window and renderer, feeds input to the
 * stage and paces the frames. The constructor registers pollEvents() as an input step of the
 * runtime's frame pipeline, so SDL events are read inside pumpFrame() and reach the stage through
 * handle(). run() then updates the cursor, calls the hook and presents. quit_ carries a close
 * request from handle() to the loop, and presented_ tells show() whether the frame was drawn.
 */
#include "platform/runtime/DesktopWindow.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <exception>
#include <stdexcept>
#include <string>

#include "platform/events/InputEvents.hpp"
#include "platform/runtime/FramePipeline.hpp"
#include "platform/runtime/RendererChoice.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"

namespace platform::runtime {

// A constructor that throws gets no destructor call, so the failure paths for the window and the
// renderer undo by hand what was started before them.
DesktopWindow::DesktopWindow(Runtime& runtime, Options options) : runtime_(runtime), options_(std::move(options)) {
    SDL_SetHint(SDL_HINT_APP_NAME, options_.title.c_str());
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, options_.title.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    // Made for an OpenGL ES 2 context, the first back end tried, so that its renderer need not make it again.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    const auto open = [this](Uint32 flags) {
        return SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options_.canvasWidth, options_.canvasHeight,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | flags);
    };
    // An unset choice tries OpenGL too; an explicit software choice goes straight to the plain
    // window.
    if (!options_.renderer || *options_.renderer != RendererBackend::Software) window_ = open(SDL_WINDOW_OPENGL);
    // Without OpenGL (no EGL or GLX driver) a plain window still takes the software renderer; the GPU steps then
    // say why they fail.
    if (window_ == nullptr) window_ = open(0);
    if (window_ == nullptr) {
        // Copied before the shutdown, since later SDL calls may replace the error text.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open a window: " + why);
    }
    try {
        const RendererChoice::Chosen chosen =
            RendererChoice(options_.renderer).choose("window", [this](RendererBackend backend) -> SDL_Renderer* {
                const int index = RendererChoice::driverIndex(backend);
                // SDL_CreateRenderer reads index -1 as a request for the first driver that fits,
                // which could be a different back end than the one asked for.
                if (index < 0) return nullptr;
                const bool software = backend == RendererBackend::Software;
                // A driver asked for by index batches only when told to.
                SDL_SetHintWithPriority(SDL_HINT_RENDER_BATCHING, "1", SDL_HINT_OVERRIDE);
                SDL_Renderer* renderer = SDL_CreateRenderer(
                    window_, index,
                    software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
                SDL_ResetHint(SDL_HINT_RENDER_BATCHING);
                return renderer;
            });
        renderer_ = chosen.renderer;
        backend_ = chosen.backend;
    } catch (...) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw;
    }
    // Letterboxed, centred canvas; mouse coordinates arrive in canvas units, and so does drawing: the stage,
    // the framework's viewport and this surface's size are all the canvas size.
    SDL_RenderSetLogicalSize(renderer_, options_.canvasWidth, options_.canvasHeight);
    runtime_.stage().setSize(options_.canvasWidth, options_.canvasHeight);
    runtime_.stage().setRenderSurface(this);
    // The last argument marks this window as the owner; the destructor passes the same pointer to
    // removeOwner(), because the step captures this.
    runtime_.frames().add(
        FramePhase::Input, "input", [this] { pollEvents(); }, this);

    DeviceCapabilities& caps = runtime_.capabilities;
    caps.playerType = "Desktop";
    caps.os = SDL_GetPlatform();
    // A negative index means SDL could not tell the display; the screen size and density then keep
    // the values they had.
    const int display = SDL_GetWindowDisplayIndex(window_);
    SDL_DisplayMode mode{};
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) {
        caps.screenResolutionX = mode.w;
        caps.screenResolutionY = mode.h;
    }
    float dpi = 0;
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0) caps.screenDPI = dpi;
}

// Called once per frame, but it does SDL work only when the stage's cursor name changes. The new
// name is stored first, so a cursor that cannot be created is not tried again each frame. Names
// other than the three tested here give the arrow.
void DesktopWindow::applyCursor() {
    const std::string& form = runtime_.stage().mouseCursor;
    if (form == cursorForm_) return;
    cursorForm_ = form;
    const SDL_SystemCursor id = (form == "button" || form == "hand") ? SDL_SYSTEM_CURSOR_HAND
                                : form == "ibeam"                    ? SDL_SYSTEM_CURSOR_IBEAM
                                                                     : SDL_SYSTEM_CURSOR_ARROW;
    if (cursor_ != nullptr) SDL_FreeCursor(cursor_);
    cursor_ = SDL_CreateSystemCursor(id);
    if (cursor_ != nullptr) SDL_SetCursor(cursor_);
}

DesktopWindow::~DesktopWindow() {
    // The input step and the surface pointer go first, so that neither the pipeline nor the stage
    // keeps a pointer to a dying window. If another surface has been set since, it is left in
    // place.
    runtime_.frames().removeOwner(this);
    if (runtime_.stage().renderSurface() == this) runtime_.stage().setRenderSurface(nullptr);
    alive_.reset();  // before the renderer frees the textures made on it
    if (cursor_ != nullptr) SDL_FreeCursor(cursor_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// A count of 0 runs until a quit or an exit request; the result is the number of frames run. The
// conditions are tested between frames, so a quit seen during pumpFrame() still lets that frame
// reach the hook and the screen.
std::uint64_t DesktopWindow::run(std::uint64_t frames) {
    std::uint64_t ran = 0;
    const double frameMs = 1000.0 / 60.0;
    while (!quit_ && !runtime_.exitRequested() && (frames == 0 || ran < frames)) {
        const std::uint64_t began = SDL_GetTicks64();
        presented_ = false;
        runtime_.pumpFrame();
        applyCursor();
        ++ran;
        if (hook_) {
            try {
                // The second argument is true when the count, a quit or an exit request makes this
                // the last frame. The call comes before show(), so a hook that calls writePng()
                // reads the frame before it is presented.
                hook_(ran, (frames != 0 && ran == frames) || quit_ || runtime_.exitRequested());
            } catch (const std::exception& e) {
                trace::Trace::write(std::string("Error after a frame: ") + e.what());
            }
        }
        show();
        // Time spent waiting in the present counts too. A frame that took 5 ms sleeps for 11
        // (16.67 - 5, cut to whole milliseconds); one of 16 ms or more does not sleep.
        const std::uint64_t spent = SDL_GetTicks64() - began;
        if (spent < static_cast<std::uint64_t>(frameMs))
            SDL_Delay(static_cast<std::uint32_t>(frameMs - static_cast<double>(spent)));
    }
    return ran;
}

void DesktopWindow::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // One event that fails does not drop the ones after it.
        try {
            handle(event);
        } catch (const std::exception& e) {
            trace::Trace::write(std::string("Error in input: ") + e.what());
        }
    }
}

void DesktopWindow::show() {
    // SDL does not promise to keep the back buffer across a present, so an undrawn frame is
    // cleared to black rather than shown as it is.
    if (!presented_) {  // nothing drew this frame
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderPresent(renderer_);
}

bool DesktopWindow::writePng(const std::string& path, std::string& error) {
    // The letterboxed canvas in output pixels.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    float scaleX = 1;
    float scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    // The viewport is in canvas units: 800 by 600 at a scale of 1.5 needs a surface of 1200 by
    // 900. A size that comes out as 0 is raised to 1 below.
    const int w = static_cast<int>(static_cast<float>(viewport.w) * scaleX);
    const int h = static_cast<int>(static_cast<float>(viewport.h) * scaleY);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w > 0 ? w : 1, h > 0 ? h : 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shot == nullptr) {
        error = std::string("cannot make a surface: ") + SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (!ok) error = std::string("cannot read the frame: ") + SDL_GetError();
    if (ok && IMG_SavePNG(shot, path.c_str()) != 0) {
        error = std::string("cannot write ") + path + ": " + IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

void DesktopWindow::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void DesktopWindow::handle(const SDL_Event& event) {
    native::NativeStage& stage = runtime_.stage();
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    stage.setActive(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    stage.setActive(true);
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode key = event.key.keysym.sym;
            const bool down = event.type == SDL_KEYDOWN;
            const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            // Auto-repeat is ignored so that holding the key does not flip the mode back and
            // forth; the break keeps this press from the stage.
            if (down && event.key.repeat == 0 &&
                (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))) {
                toggleFullscreen();
                break;
            }
            // Letters are sent as capitals: 'a' is 97 and goes out as 65, while '1' stays 49.
            // Escape is 27, so it must be tested before the ASCII range to become BACK. A key
            // outside these cases leaves 0 and is not sent.
            std::uint32_t code = 0;
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
                code = events::Keyboard::BACK;
            } else if (key == SDLK_MENU) {
                code = events::Keyboard::MENU;
            } else if (key >= 0 && key < 128) {
                code = static_cast<std::uint32_t>(key >= 'a' && key <= 'z' ? key - 32 : key);
            }
            if (code != 0) stage.sendKey(down ? events::KeyboardEvent::KEY_DOWN : events::KeyboardEvent::KEY_UP, code);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches; the finger cases below already report
            // those, so they are dropped here. The mouse uses touch id 0.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            stage.sendTouch(events::TouchEvent::TOUCH_BEGIN, 0, event.button.x, event.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = false;
            stage.sendTouch(events::TouchEvent::TOUCH_END, 0, event.button.x, event.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            stage.sendTouch(mouseDown_ ? events::TouchEvent::TOUCH_MOVE : events::TouchEvent::TOUCH_HOVER, 0,
                            event.motion.x, event.motion.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0;
            int h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            float x = 0;
            float y = 0;
            SDL_RenderWindowToLogical(renderer_, static_cast<int>(event.tfinger.x * static_cast<float>(w)),
                                      static_cast<int>(event.tfinger.y * static_cast<float>(h)), &x, &y);
            // Finger ids from zero up become 1 to 1000 (1234 gives 235), which keeps them apart
            // from the mouse's 0.
            const int id = 1 + static_cast<int>(event.tfinger.fingerId % 1000);
            const std::string_view type = event.type == SDL_FINGERDOWN ? events::TouchEvent::TOUCH_BEGIN
                                          : event.type == SDL_FINGERUP ? events::TouchEvent::TOUCH_END
                                                                       : events::TouchEvent::TOUCH_MOVE;
            stage.sendTouch(type, id, x, y);
            break;
        }
        default:
            break;
    }
}

}  // namespace platform::runtime
