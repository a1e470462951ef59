/*
 * Runs the display tree inside the native stage's frame loop. The constructor builds the stage
 * and, if a surface exists, the render context, and posts the creation of the root. start()
 * registers four frame steps; processTouches() measures the frame's time, which the enterFrame
 * broadcast and the juggler then reuse, and render() draws and presents. Native touches are queued
 * for the next input step, while keys are forwarded at once. The native stage and frame pipeline
 * are held weakly, so they are locked before use and may be gone.
 */
#include "platform/display/DisplayFramework.hpp"

#include "platform/display/StatsOverlay.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/events/InputEvents.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/native/RenderSurface.hpp"
#include "platform/runtime/FramePipeline.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform::display {

DisplayFramework::DisplayFramework(platform::native::NativeStage& nativeStage, Settings settings)
    : nativeStage_(nativeStage.weakRef()),
      frames_(nativeStage.runtime().framesRef()),
      settings_(std::move(settings)),
      stage_(std::make_shared<Stage>(static_cast<int>(settings_.viewport.width),
                                     static_cast<int>(settings_.viewport.height))) {
    touches_ = std::make_unique<TouchProcessor>(*stage_);
    touches_->multitouchEnabled = settings_.multitouchEnabled;
    createContext();
    std::weak_ptr<bool> alive = alive_;
    // Posting leaves the caller time to add a ROOT_CREATED listener once the constructor has
    // returned.
    nativeStage.runtime().tasks().post([this, alive] {
        if (!alive.expired()) createRoot();  // dispose() lets the token go
    });
}

DisplayFramework::~DisplayFramework() {
    dispose();
}

void DisplayFramework::createContext() {
    auto native = nativeStage_.lock();
    // Does nothing without a surface or when a context exists, so render() can call it again until
    // a surface appears.
    if (!native || native->renderSurface() == nullptr || context_) return;
    surface_ = native->renderSurface();
    context_ = std::make_unique<RenderContext>(surface_->renderer(), surface_->lifetime());
    support_ = std::make_unique<RenderSupport>(*context_);
    nativeList_ = std::make_unique<NativeListRenderer>(*context_);
}

void DisplayFramework::createRoot() {
    root_ = std::make_shared<Sprite>();
    stage_->addChild(root_);
    // The overlay's font needs the context, so without one at this point no overlay is made. It is
    // added after the root to lie above it.
    if (settings_.showStats && context_) {
        auto overlay = std::make_shared<StatsOverlay>(BitmapFont::builtin(*context_));
        overlay->setScale(2);
        statsOverlay_ = overlay;
        stage_->addChild(statsOverlay_);
    }
    // Sent last, so listeners already find root() and the stats overlay in place.
    dispatchEventType(ROOT_CREATED);
}

RenderStats DisplayFramework::stats() const {
    return support_ ? support_->stats() : RenderStats{};
}

void DisplayFramework::simulateContextLoss() {
    if (!context_ || disposed_) return;
    context_->simulateLoss();
    auto native = nativeStage_.lock();
    if (!native) return;
    std::weak_ptr<bool> alive = alive_;
    // Restoring on a later turn leaves a period in which the context is lost. The event follows
    // restore(), so listeners can create textures again when they hear it.
    native->runtime().tasks().post([this, alive] {
        if (alive.expired() || !context_) return;
        context_->restore();
        dispatchEventType(Event::CONTEXT3D_CREATE);
    });
}

void DisplayFramework::start() {
    if (started_ || disposed_) return;
    started_ = true;
    auto native = nativeStage_.lock();
    auto frames = frames_.lock();
    if (!native || !frames) return;
    // A negative time marks the first frame after a start, which then counts 0 seconds instead of
    // the whole time spent stopped.
    lastFrameMs_ = -1;
    using platform::runtime::FramePhase;
    // The owner passed with each step and listener is what stop() uses to remove them all.
    frames->add(
        FramePhase::InputProcessing, "touch", [this] { processTouches(); }, this);
    frames->add(
        FramePhase::EnterFrame, "enterFrame", [this] { broadcastEnterFrame(); }, this);
    frames->add(
        FramePhase::Animation, "juggler", [this] { advanceJuggler(); }, this);
    frames->add(
        FramePhase::Render, "render", [this] { render(); }, this);
    using platform::events::KeyboardEvent;
    using platform::events::TouchEvent;
    for (const std::string_view type :
         {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE, TouchEvent::TOUCH_END, TouchEvent::TOUCH_HOVER})
        native->addEventListener(
            type, [this](platform::events::Event& e) { onNativeTouch(e); }, this);
    for (const std::string_view type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP})
        native->addEventListener(
            type, [this](platform::events::Event& e) { onNativeKey(e); }, this);
}

void DisplayFramework::stop() {
    if (!started_) return;
    started_ = false;
    if (auto frames = frames_.lock()) frames->removeOwner(this);
    if (auto native = nativeStage_.lock()) native->removeEventListenersOf(this);
}

void DisplayFramework::onNativeTouch(platform::events::Event& event) {
    const auto* touch = event.as<platform::events::TouchEvent>();
    if (touch == nullptr || disposed_) return;
    using platform::events::TouchEvent;
    const std::string& type = event.type();
    const TouchPhase phase = type == TouchEvent::TOUCH_BEGIN  ? TouchPhase::Began
                             : type == TouchEvent::TOUCH_MOVE ? TouchPhase::Moved
                             : type == TouchEvent::TOUCH_END  ? TouchPhase::Ended
                                                              : TouchPhase::Hover;
    // Native stage coordinates to framework stage coordinates through the viewport.
    const geom::Rectangle& vp = settings_.viewport;
    // With a viewport at x 100, 512 wide, and a stage 1024 wide, native x 356 becomes (356 - 100)
    // * 2 = 512. An empty viewport side uses scale 1 to avoid dividing by zero.
    const double sx = vp.width > 0 ? stage_->stageWidth() / vp.width : 1;
    const double sy = vp.height > 0 ? stage_->stageHeight() / vp.height : 1;
    touches_->enqueue(touch->touchPointID, phase, (touch->stageX - vp.x) * sx, (touch->stageY - vp.y) * sy);
}

void DisplayFramework::onNativeKey(platform::events::Event& event) {
    const auto* key = event.as<platform::events::KeyboardEvent>();
    if (key == nullptr || disposed_) return;
    // The tree gets its own event object, so a prevented default has to be copied back to the
    // native event below.
    KeyboardEvent forwarded(event.type(), key->keyCode, key->charCode);
    stage_->dispatchEvent(forwarded);
    if (forwarded.isDefaultPrevented()) event.preventDefault();
}

void DisplayFramework::processTouches() {
    auto native = nativeStage_.lock();
    const double now = native ? native->runtime().clock().nowMs() : 0;
    // Milliseconds become seconds: frames at 1000 and 1016 ms give 0.016. This step must run
    // before the others that read passedSeconds_.
    passedSeconds_ = lastFrameMs_ < 0 ? 0 : (now - lastFrameMs_) / 1000.0;
    lastFrameMs_ = now;
    touches_->advanceTime(passedSeconds_);
}

void DisplayFramework::broadcastEnterFrame() {
    // One instance serves every frame: a listener that stopped it last frame must not silence this one.
    enterFrame_.reset(passedSeconds_);
    stage_->broadcastEvent(enterFrame_, enterFrameReceivers_);
}

void DisplayFramework::advanceJuggler() {
    // Uses the same seconds as the touches and enterFrame listeners, so all of them advance
    // equally within a frame.
    stage_->juggler().advanceTime(passedSeconds_);
}

void DisplayFramework::render() {
    auto native = nativeStage_.lock();
    if (!native) return;
    if (!context_) createContext();  // the host set its surface after the framework was made
    // Draw only into the surface the textures were made on, while the host keeps it set.
    if (!support_ || native->renderSurface() != surface_ || surface_ == nullptr) return;
    // setViewport() only stores the rectangle; it reaches the renderer here, at the next drawn
    // frame.
    support_->setViewport(settings_.viewport, stage_->stageWidth(), stage_->stageHeight());
    support_->beginFrame(stage_->color);
    support_->renderTree(*stage_);
    // Drawn after the tree so that it covers it, and before endFrame() so that both belong to the
    // frame being presented.
    nativeList_->render(*support_, *native);
    support_->endFrame();
    surface_->present();
}

void DisplayFramework::dispose() {
    // The destructor calls this again after an explicit dispose(), and the second call must do
    // nothing.
    if (disposed_) return;
    stop();
    disposed_ = true;
    // Tasks already posted hold only a weak token, so from here on they return without touching
    // this object.
    alive_.reset();
    removeAllEventListeners();
    if (stage_) stage_->dispose();
    root_.reset();
    statsOverlay_.reset();
    // Both renderers were built on the context, so they go before it. stage_ and touches_ are
    // kept, which leaves the references from stage() and touchProcessor() valid until destruction.
    nativeList_.reset();
    support_.reset();
    context_.reset();
    surface_ = nullptr;
    nativeStage_.reset();
    frames_.reset();
}

}  // namespace platform::display
