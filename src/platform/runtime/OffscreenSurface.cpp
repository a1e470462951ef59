#include "platform/runtime/OffscreenSurface.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <string_view>
#include <vector>

#include "platform/runtime/DriverLibraries.hpp"
#include "platform/runtime/RendererChoice.hpp"

namespace platform::runtime {

namespace {

constexpr std::string_view kVideoDriver = "offscreen";

/// Sets SDL's error again after clean-up calls that may have replaced it.
void keepError(const std::string& why) {
    SDL_SetError("%s", why.c_str());
}

}  // namespace

void OffscreenSurface::FreeSurface::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

OffscreenSurface::OffscreenSurface(int width, int height, std::optional<RendererBackend> forced)
    : width_(width), height_(height) {
    const RendererChoice::Chosen chosen = RendererChoice(forced).choose(kVideoDriver, [this](RendererBackend backend) {
        return backend == RendererBackend::Software ? openSoftware() : openGpu(backend);
    });
    renderer_ = chosen.renderer;
    backend_ = chosen.backend;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

OffscreenSurface::~OffscreenSurface() {
    alive_.reset();  // before the renderer frees its textures
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    stopVideo();
}

bool OffscreenSurface::startVideo() {
    if (videoStarted_) return true;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        const char* current = SDL_GetCurrentVideoDriver();
        if (current == nullptr || kVideoDriver != current) {
            SDL_SetError("the video system already runs on %s", current != nullptr ? current : "no driver");
            return false;
        }
    }
    // Whatever SDL_VIDEODRIVER says; and no signal handlers of SDL's own: nobody reads its quit event here, so
    // Ctrl-C must keep stopping a headless run.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, kVideoDriver.data(), SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    const std::string why = started ? std::string() : SDL_GetError();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_NO_SIGNAL_HANDLERS);
    if (!started) {
        keepError("cannot start SDL's offscreen video driver: " + why);
        return false;
    }
    videoStarted_ = true;
    return true;
}

void OffscreenSurface::stopVideo() {
    if (!videoStarted_) return;
    videoStarted_ = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Renderer* OffscreenSurface::openGpu(RendererBackend backend) {
    const int index = RendererChoice::driverIndex(backend);
    if (index < 0) return nullptr;
    const std::vector<std::string> before = DriverLibraries::loaded();
    if (!startVideo()) return nullptr;
    // 8 bits a channel with alpha, as the software surface; no depth or stencil buffer to clear.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // The context the render driver asks for, so that it need not make the window again.
    if (backend == RendererBackend::Gles2) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    }
    // Not hidden: SDL's renderer draws nothing into a hidden window.
    window_ = SDL_CreateWindow("soliva", 0, 0, width_, height_, SDL_WINDOW_OPENGL);
    if (window_ == nullptr) {
        const std::string why = SDL_GetError();
        stopVideo();
        keepError(why);
        return nullptr;
    }
    // A driver asked for by index batches only when told to.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_BATCHING, "1", SDL_HINT_OVERRIDE);
    SDL_Renderer* renderer = SDL_CreateRenderer(window_, index, 0);
    SDL_ResetHint(SDL_HINT_RENDER_BATCHING);
    if (renderer == nullptr) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        stopVideo();
        SDL_GL_ResetAttributes();
        keepError(why);
        return nullptr;
    }
    DriverLibraries::pinNew(before);
    glFlush_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
    return renderer;
}

SDL_Renderer* OffscreenSurface::openSoftware() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ == nullptr) return nullptr;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface_);
    if (renderer == nullptr) {
        const std::string why = SDL_GetError();
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        keepError(why);
    }
    return renderer;
}

void OffscreenSurface::present() {
    SDL_RenderFlush(renderer_);
    // An unshown GL target is never swapped, and Mesa keeps every command sent to it until something flushes
    // the context: without this, memory grows with each frame.
    if (glFlush_ != nullptr) glFlush_();
}

OffscreenSurface::Capture OffscreenSurface::capture(std::string& error) {
    Capture shot(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!shot) {
        error = std::string("cannot make a surface: ") + SDL_GetError();
        return nullptr;
    }
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return nullptr;
    }
    return shot;
}

bool OffscreenSurface::writePng(const std::string& path, std::string& error) {
    const Capture shot = capture(error);
    if (!shot) return false;
    if (IMG_SavePNG(shot.get(), path.c_str()) != 0) {
        error = std::string("cannot write ") + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace platform::runtime
