// Picks the back end a host draws with, in the order best first: each step that fails writes one line with SDL's
// reason, and the back end in use is named once ("Renderer: opengles2, offscreen").
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "platform/runtime/RendererBackend.hpp"

struct SDL_Renderer;  // NOLINT(bugprone-forward-declaration-namespace): SDL's own type, global

namespace platform::runtime {

class RendererChoice {
public:
    /// Makes the renderer of one back end, or returns null with SDL's reason in SDL_GetError().
    using Attempt = std::function<SDL_Renderer*(RendererBackend)>;
    struct Chosen {
        SDL_Renderer* renderer = nullptr;
        RendererBackend backend = RendererBackend::Software;
    };

    /// `forced` leaves that back end alone in the order.
    explicit RendererChoice(std::optional<RendererBackend> forced = std::nullopt);

    [[nodiscard]] std::span<const RendererBackend> order() const;
    /// Runs `attempt` on each back end of the order until one gives a renderer. Writes
    /// "Renderer: cannot use <name>, <mode>: <reason>" for each that fails and "Renderer: <name>, <mode>" for the
    /// one in use (SDL's names). Throws RendererUnavailable when none does.
    [[nodiscard]] Chosen choose(std::string_view mode, const Attempt& attempt) const;

    /// SDL's index of the back end's render driver, for SDL_CreateRenderer; -1 with the reason as SDL's error
    /// when this SDL has none.
    [[nodiscard]] static int driverIndex(RendererBackend backend);

private:
    std::optional<RendererBackend> forced_;
};

}  // namespace platform::runtime
