// SDL's 2D back ends a host can draw with, best first, and their names.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::runtime {

/// OpenGL ES 2 (the phone's back end), desktop OpenGL, then SDL's software renderer.
enum class RendererBackend : std::uint8_t { Gles2, Gl, Software };

/// Every back end in the order a host tries them.
inline constexpr std::array<RendererBackend, 3> kRendererOrder = {RendererBackend::Gles2, RendererBackend::Gl,
                                                                  RendererBackend::Software};

/// The name on the command line: "gles2", "gl", "software".
[[nodiscard]] std::string_view flagName(RendererBackend backend);
/// SDL's name of its render driver: "opengles2", "opengl", "software".
[[nodiscard]] std::string_view sdlName(RendererBackend backend);
/// The back end of a command-line name; none for any other text.
[[nodiscard]] std::optional<RendererBackend> backendFromFlag(std::string_view name);

}  // namespace platform::runtime
