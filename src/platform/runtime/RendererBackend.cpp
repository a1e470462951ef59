/*
 * Maps each back end to its command-line and SDL names, and a command-line name back through
 * flagName(), so both directions share one spelling.
 */
#include "platform/runtime/RendererBackend.hpp"

namespace platform::runtime {

std::string_view flagName(RendererBackend backend) {
    switch (backend) {
        case RendererBackend::Gles2:
            return "gles2";
        case RendererBackend::Gl:
            return "gl";
        case RendererBackend::Software:
            break;
    }
    // Software leaves the switch to land here, so every path returns a name.
    return "software";
}

std::string_view sdlName(RendererBackend backend) {
    switch (backend) {
        case RendererBackend::Gles2:
            return "opengles2";
        case RendererBackend::Gl:
            return "opengl";
        case RendererBackend::Software:
            break;
    }
    return "software";
}

std::optional<RendererBackend> backendFromFlag(std::string_view name) {
    // The match is exact and case-sensitive: "gl" is found, SDL's own "opengl" is not.
    for (const RendererBackend backend : kRendererOrder)
        if (flagName(backend) == name) return backend;
    return std::nullopt;
}

}  // namespace platform::runtime
