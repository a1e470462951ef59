// The GPU display framework's instance: its stage, its root sprite, the viewport and the frame loop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/EnterFrameEvent.hpp"
#include "platform/display/NativeListRenderer.hpp"
#include "platform/display/RenderContext.hpp"
#include "platform/display/RenderSupport.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchProcessor.hpp"
#include "platform/events/EventDispatcher.hpp"
#include "platform/geom/Rectangle.hpp"
#include "platform/native/NativeDisplayObject.hpp"

namespace platform::native {
class IRenderSurface;
class NativeStage;
}  // namespace platform::native
namespace platform::runtime {
class FramePipeline;
}  // namespace platform::runtime

namespace platform::display {

/// Created over the native stage. The root sprite appears on a later loop turn, as when a GPU surface
/// becomes ready; then the framework sends "rootCreated" (a runtime event) and waits for start().
/// The framework owns its stage, root, render context (over the native stage's render surface, when the
/// host set one), renderer and touch processor; the root stays alive while anyone holds it.
/// While started it has steps in the runtime's frame: touches are processed in the input phase; after the
/// native stage's "enterFrame" listeners, an EnterFrameEvent goes to every object of the tree that listens
/// for it; the stage's juggler advances in the animation phase; the tree is rendered and the surface
/// presented in the render phase, last. The native stage's classic display list (the loading screen) is drawn
/// over the tree in the same pass.
class DisplayFramework : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view ROOT_CREATED = "rootCreated";

    struct Settings {
        geom::Rectangle viewport;
        /// Several fingers at once; off, only the first finger counts.
        bool multitouchEnabled = false;
        /// Whether textures lost with the device are to be restored (for the asset layer).
        bool handleLostContext = false;
        /// Draws the renderer's counters over the game (a StatsOverlay on top of the stage).
        bool showStats = false;
    };

    DisplayFramework(platform::native::NativeStage& nativeStage, Settings settings);
    ~DisplayFramework() override;
    DisplayFramework(const DisplayFramework&) = delete;
    DisplayFramework& operator=(const DisplayFramework&) = delete;

    /// Null until "rootCreated".
    [[nodiscard]] const std::shared_ptr<Sprite>& root() const { return root_; }
    [[nodiscard]] Stage& stage() { return *stage_; }
    [[nodiscard]] const Stage& stage() const { return *stage_; }
    [[nodiscard]] const geom::Rectangle& viewport() const { return settings_.viewport; }
    void setViewport(const geom::Rectangle& viewport) { settings_.viewport = viewport; }
    [[nodiscard]] const Settings& settings() const { return settings_; }

    /// Null without a render surface (then nothing is drawn, the tree still runs).
    [[nodiscard]] RenderContext* context() const { return context_.get(); }
    [[nodiscard]] RenderSupport* renderSupport() const { return support_.get(); }
    [[nodiscard]] TouchProcessor& touchProcessor() { return *touches_; }
    /// Counters of the last rendered frame.
    [[nodiscard]] RenderStats stats() const;
    /// Drops the GPU textures as a lost device would, sends "context3DCreate" (a runtime event) on a later
    /// turn after re-creating them; used to test the asset layer's restore.
    void simulateContextLoss();

    /// Adds the framework's frame steps: from the next frame it renders and sends "enterFrame" to the tree.
    void start();
    void stop();
    [[nodiscard]] bool started() const { return started_; }
    /// Releases the tree and stops listening to the native stage; the framework is inert afterwards.
    void dispose();

private:
    void createRoot();
    void createContext();
    void processTouches();
    void broadcastEnterFrame();
    void advanceJuggler();
    void onNativeTouch(platform::events::Event& event);
    void onNativeKey(platform::events::Event& event);
    void render();

    std::weak_ptr<platform::native::NativeStage> nativeStage_;
    std::weak_ptr<platform::runtime::FramePipeline> frames_;
    std::unique_ptr<RenderContext> context_;
    std::unique_ptr<RenderSupport> support_;
    std::unique_ptr<NativeListRenderer> nativeList_;
    std::unique_ptr<TouchProcessor> touches_;
    /// The surface the context was made on; compared with the stage's, never used once it changed.
    platform::native::IRenderSurface* surface_ = nullptr;
    std::shared_ptr<DisplayObject> statsOverlay_;
    double lastFrameMs_ = -1;
    /// Seconds since the framework's previous frame, taken when its touches are processed.
    double passedSeconds_ = 0;
    EnterFrameEvent enterFrame_;
    /// Reused every frame: the objects that hear "enterFrame".
    std::vector<std::shared_ptr<DisplayObject>> enterFrameReceivers_;
    Settings settings_;
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<Sprite> root_;
    bool started_ = false;
    bool disposed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::display
