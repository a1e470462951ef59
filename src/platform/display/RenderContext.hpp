// The GPU context the display framework draws with: the platform renderer, the textures made on it,
// lost-context simulation and restore, and per-context data.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;  // NOLINT(bugprone-forward-declaration-namespace): SDL's own type, global

namespace platform::display {

class ConcreteTexture;

/// Borrows the renderer (the host owns it). Keeps weak references to the textures made on it.
class RenderContext {
public:
    explicit RenderContext(SDL_Renderer* renderer);
    /// `rendererLifetime` expires when the host destroys the renderer (which frees its textures itself);
    /// from then on nothing is handed back to it.
    RenderContext(SDL_Renderer* renderer, std::weak_ptr<const void> rendererLifetime);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }
    /// False between a loss and the restore.
    [[nodiscard]] bool isValid() const { return valid_; }
    /// Drops every GPU texture as a lost device would.
    void simulateLoss();
    /// Re-creates the GPU textures and runs each texture's restore routine.
    void restore();

    /// Per-context data (e.g. a font registry under a key of its own). Cleared with the context.
    [[nodiscard]] std::map<std::string, std::any, std::less<>>& data() { return data_; }

    /// Called by textures.
    void registerTexture(const std::shared_ptr<ConcreteTexture>& texture);
    [[nodiscard]] std::size_t textureCount() const;
    /// False once the host has destroyed the renderer.
    [[nodiscard]] bool rendererAlive() const;

private:
    SDL_Renderer* renderer_;
    std::weak_ptr<const void> rendererLifetime_;
    bool tracksLifetime_ = false;
    std::size_t compactAt_ = 16;
    bool valid_ = true;
    std::vector<std::weak_ptr<ConcreteTexture>> textures_;
    std::map<std::string, std::any, std::less<>> data_;
};

}  // namespace platform::display
