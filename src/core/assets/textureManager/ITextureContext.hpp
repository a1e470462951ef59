// Where the texture manager makes its textures: the display framework's render context and lost-context switch.
#pragma once

namespace platform::display {
class DisplayFramework;
class RenderContext;
}  // namespace platform::display

namespace core::assets::textureManager {

class ITextureContext {
public:
    virtual ~ITextureContext() = default;
    /// Null while there is no GPU context (then every texture factory fails).
    [[nodiscard]] virtual platform::display::RenderContext* renderContext() const = 0;
    /// Whether textures are to survive a lost context: they keep their data or get a reload routine.
    [[nodiscard]] virtual bool handleLostContext() const = 0;
};

/// The running display framework's context; the framework is borrowed and must outlive this object.
class FrameworkTextureContext final : public ITextureContext {
public:
    explicit FrameworkTextureContext(const platform::display::DisplayFramework* framework) : framework_(framework) {}
    [[nodiscard]] platform::display::RenderContext* renderContext() const override;
    /// The framework's lost-context switch; the one place the asset layer reads it.
    [[nodiscard]] bool handleLostContext() const override;

private:
    const platform::display::DisplayFramework* framework_;
};

/// A context given directly (tests, tools); borrowed.
class FixedTextureContext final : public ITextureContext {
public:
    FixedTextureContext(platform::display::RenderContext* context, bool handleLostContext)
        : context_(context), handleLostContext_(handleLostContext) {}
    [[nodiscard]] platform::display::RenderContext* renderContext() const override { return context_; }
    [[nodiscard]] bool handleLostContext() const override { return handleLostContext_; }
    void setRenderContext(platform::display::RenderContext* context) { context_ = context; }

private:
    platform::display::RenderContext* context_;
    bool handleLostContext_;
};

}  // namespace core::assets::textureManager
