/*
 * Walks the back ends in order, lets the caller's attempt build each renderer, and stops at the
 * first success. SDL's error string carries the reason for a failure from the attempt, or from
 * driverIndex(), back to choose().
 */
#include "platform/runtime/RendererChoice.hpp"

#include <SDL.h>

#include <string>

#include "platform/runtime/RendererUnavailable.hpp"
#include "platform/trace/Trace.hpp"

namespace platform::runtime {

RendererChoice::RendererChoice(std::optional<RendererBackend> forced) : forced_(forced) {}

std::span<const RendererBackend> RendererChoice::order() const {
    if (!forced_) return kRendererOrder;
    // Iterates by reference because the span points at the array's own element; a loop copy would
    // be gone on return.
    for (const RendererBackend& backend : kRendererOrder)
        if (backend == *forced_) return {&backend, 1};
    return {};
}

RendererChoice::Chosen RendererChoice::choose(std::string_view mode, const Attempt& attempt) const {
    std::string reasons;
    for (const RendererBackend backend : order()) {
        // Without this, an attempt that fails silently would be reported with an older error.
        SDL_ClearError();
        if (SDL_Renderer* renderer = attempt(backend)) {
            trace::Trace::write("Renderer: " + std::string(sdlName(backend)) + ", " + std::string(mode));
            return {renderer, backend};
        }
        // Copied at once, before later SDL calls can replace the text.
        std::string why = SDL_GetError();
        if (why.empty()) why = "no reason given";
        trace::Trace::write("Renderer: cannot use " + std::string(sdlName(backend)) + ", " + std::string(mode) + ": " +
                            why);
        if (forced_) {
            reasons = why;
        } else {
            // Two failures read "opengles2: a; opengl: b".
            if (!reasons.empty()) reasons += "; ";
            reasons += std::string(sdlName(backend)) + ": " + why;
        }
    }
    if (forced_)
        throw RendererUnavailable("SDL cannot give the " + std::string(sdlName(*forced_)) + " renderer (" +
                                      std::string(mode) + "): " + reasons,
                                  true);
    throw RendererUnavailable("no renderer can start (" + std::string(mode) + "): " + reasons, false);
}

int RendererChoice::driverIndex(RendererBackend backend) {
    const std::string_view name = sdlName(backend);
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name != nullptr && name == info.name) return i;
    }
    // Set here so that an attempt returning null for a negative index still has a reason to
    // report.
    SDL_SetError("this SDL has no %s render driver", std::string(name).c_str());
    return -1;
}

}  // namespace platform::runtime
