#include "puzzle/tutorial/messaging/MessagingView.hpp"

#include <cmath>

#include "core/eventbus/IVelEventBus.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/TouchEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "puzzle/tutorial/messaging/CalloutArrow.hpp"
#include "puzzle/tutorial/messaging/MessagingEvent.hpp"
#include "puzzle/widgets/Narrator.hpp"

namespace puzzle::tutorial::messaging {

using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::Event;
using platform::display::Image;
using platform::display::TouchEvent;
using platform::display::TouchPhase;
using platform::tween::prop;
using platform::tween::TweenVars;

namespace {

/// Sets the object's own transform fields so that its transform equals `m` (no skew kept).
void setTransform(DisplayObject& object, const platform::geom::Matrix& m) {
    // The length of the x axis, so never negative; a mirrored matrix shows up as a negative scaleY
    // through the determinant below. For a = 0, b = 2, c = -2, d = 0 this gives scaleX 2, a
    // rotation of 90 degrees and scaleY 4 / 2 = 2.
    const double scaleX = std::hypot(m.a, m.b);
    const double rotation = scaleX == 0 ? 0 : std::atan2(m.b, m.a);
    const double scaleY = scaleX == 0 ? std::hypot(m.c, m.d) : (m.a * m.d - m.b * m.c) / scaleX;
    object.scaleX = scaleX;
    object.scaleY = scaleY;
    object.rotation = rotation;
    object.skewX = 0;
    object.skewY = 0;
    // The matrix translation already has the transformed pivot subtracted, so it is added back to
    // get the position. With tx = 30, a = 2, pivotX = 10 and pivotY = 0, x becomes 50.
    object.x = m.tx + object.pivotX * m.a + object.pivotY * m.c;
    object.y = m.ty + object.pivotX * m.b + object.pivotY * m.d;
}

/// Gives `object` the transform that keeps its place on screen once it is a child of `target`.
void keepPlaceIn(DisplayObject& object, DisplayObject& target) {
    // An object off the target's tree has no place on screen to keep: it moves with its own transform.
    if (object.base() != target.base()) return;
    setTransform(object, object.getTransformationMatrix(&target));
}

}  // namespace

// Keeps a plain pointer to the locator until initialize() has built the children, so the locator
// must live at least that long.
MessagingView::MessagingView(const locator::CommonManagers& managers)
    : services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()),
      eventBus_(managers.eventBus()),
      managers_(&managers) {
    if (const auto& geometry = managers.screenGeometry()) {
        stageWidth_ = static_cast<std::int32_t>(geometry->contentWidth());
        stageHeight_ = static_cast<std::int32_t>(geometry->contentHeight());
    }
}

MessagingView::~MessagingView() = default;

void MessagingView::initialize(const std::shared_ptr<platform::display::Sprite>& touchListenLayer,
                               const std::shared_ptr<platform::display::Sprite>& parentLayer,
                               std::string_view /*fontName*/, std::string_view clickSfxName) {
    // The locator pointer is cleared once the view is built, so a second call returns here and
    // changes nothing.
    if (destroyed_ || managers_ == nullptr) return;
    // This empties the sequence queue as well, so names queued before initialize() are dropped.
    clear();
    if (parentLayer) parentLayer->addChild(shared_from_this());
    touchListenLayer_ = touchListenLayer;
    clickSfxName_ = std::string(clickSfxName);

    // A missing region is logged once by the services and leaves the view without a scrim.
    if (auto texture = services_->texture(SCRIM_TEXTURE, locator::GameServices::MissLine::Scenery)) {
        auto image = std::make_shared<Image>(std::move(texture));
        image->smoothing = platform::display::TextureSmoothing::None;
        image->setColor(kScrimColor);
        // The pivot counts in unscaled units, so it is taken before the stretch below: 16 for a
        // region 32 wide, not half of the final 3000.
        image->pivotX = image->width() / 2;
        image->pivotY = image->height() / 2;
        image->setWidth(kScrimSize);
        image->setHeight(kScrimSize);
        // On a stage 1024 wide the centre is 512 and the square spans -988 to 2012, well past both
        // edges.
        image->x = stageWidth_ * 0.5;
        image->y = stageHeight_ * 0.5;
        image->visible = false;
        addChild(image);
        scrim_ = std::move(image);
    }

    aboveScrimLayer_ = std::make_shared<platform::display::Sprite>();
    // Added after the scrim so that lifted objects draw over it; the arrow and the narrator follow
    // and draw over both.
    addChild(aboveScrimLayer_);

    calloutArrow_ = std::make_shared<CalloutArrow>(*managers_);
    addChild(calloutArrow_);
    calloutArrow_->hide();

    narrator_ = std::make_shared<widgets::Narrator>(*managers_);
    narrator_->initialize();
    addChild(narrator_);
    managers_ = nullptr;

    if (touchListenLayer) {
        // Weak, because the view stores the subscription itself: a strong pointer in the callback
        // would keep the view alive through its own member.
        std::weak_ptr<DisplayObject> self = weak_from_this();
        touchListener_ = touchListenLayer->subscribe(
            TouchEvent::TOUCH,
            [self, this](Event& event) {
                auto alive = self.lock();
                if (!alive || destroyed_) return;
                if (auto* touch = dynamic_cast<TouchEvent*>(&event)) onTouch(*touch);
            },
            this);
    }
}

void MessagingView::clear() {
    if (tweens_) {
        // Releases are filed under the lock's key, so this cancels every pending one, including
        // those of overlapping steps.
        tweens_->killDelayedCallsTo(lockKey());
        if (scrim_) tweens_->killTweensOf(scrim_);
    }
    stopListeningForEvents();
    touchListener_ = {};
    queuedSequenceNames_.clear();
    if (calloutArrow_) calloutArrow_->destroy();
    calloutArrow_.reset();
    if (narrator_) narrator_->destroy();
    if (narrator_) narrator_->removeFromParent(true);
    narrator_.reset();
    if (aboveScrimLayer_) aboveScrimLayer_->removeFromParent(true);
    aboveScrimLayer_.reset();
    if (scrim_) scrim_->removeFromParent(true);
    scrim_.reset();
    if (specialImage_) specialImage_->removeFromParent(true);
    specialImage_.reset();
    displayObjectsOverScrim_.clear();
    displayObjectsOverScrimParents_.clear();
    displayObjectsOverScrimIndexInParent_.clear();
    displayObjectsOverScrimWasTouchable_.clear();
}

void MessagingView::destroy() {
    if (destroyed_) return;
    // The parent may hold the last reference; without this one, removeFromParent() could free the
    // view while the function still uses it.
    auto keep = shared_from_this();
    clear();
    destroyed_ = true;
    removeFromParent();
    if (!isDisposed()) dispose();
    // The services go last because clear() needs the tween engine to cancel the lock release and
    // the scrim's fade.
    touchListenLayer_.reset();
    eventBus_.reset();
    tweens_.reset();
    services_.reset();
}

void MessagingView::addDisplayObjects(const std::vector<std::shared_ptr<DisplayObject>>& displayObjects,
                                      bool areObjectsTouchable) {
    if (destroyed_ || !aboveScrimLayer_) return;
    for (const auto& object : displayObjects) {
        // Lifting an object twice would record the layer as its parent and lose the real one.
        if (!object || object->parent() == aboveScrimLayer_.get()) continue;
        auto* parent = object->parent();
        // Read before the move and matched by position across the four lists, which must grow and
        // empty together.
        const int index = parent ? parent->getChildIndex(object.get()) : 0;
        displayObjectsOverScrim_.push_back(object);
        displayObjectsOverScrimParents_.push_back(parent ? parent->weak_from_this() : std::weak_ptr<DisplayObject>());
        displayObjectsOverScrimIndexInParent_.push_back(index < 0 ? 0 : static_cast<std::size_t>(index));
        displayObjectsOverScrimWasTouchable_.push_back(object->touchable);
        // Must come before addChild(): the matrix is worked out from the object's present parent.
        keepPlaceIn(*object, *aboveScrimLayer_);
        aboveScrimLayer_->addChild(object);
        if (!areObjectsTouchable) object->touchable = false;
    }
}

void MessagingView::returnDisplayObjectsAboveScrimToParents() {
    // Each index was taken after the earlier lifts had left the parent, so only the reverse order
    // restores it. From [X, A, B], lifting A and then B records 1 and 1; putting B back at 1 and
    // then A at 1 gives [X, A, B] again, while the forward order would give [X, B, A].
    for (std::size_t i = displayObjectsOverScrim_.size(); i-- > 0;) {
        const auto& object = displayObjectsOverScrim_[i];
        auto parent = std::dynamic_pointer_cast<DisplayObjectContainer>(displayObjectsOverScrimParents_[i].lock());
        if (parent && !parent->isDisposed()) {
            keepPlaceIn(*object, *parent);
            // The parent may have lost children meanwhile, so an index of 5 in a parent that now
            // has 2 becomes 2, the end of its list.
            parent->addChildAt(object, std::min(displayObjectsOverScrimIndexInParent_[i], parent->numChildren()));
        } else {
            // Also the way out for objects that had no parent when lifted: they just leave the
            // layer.
            object->removeFromParent();
        }
        object->touchable = displayObjectsOverScrimWasTouchable_[i];
    }
    displayObjectsOverScrim_.clear();
    displayObjectsOverScrimParents_.clear();
    displayObjectsOverScrimIndexInParent_.clear();
    displayObjectsOverScrimWasTouchable_.clear();
}

bool MessagingView::isInSequenceNotListeningForEvent() const {
    return currentSequenceName_.has_value() && !eventsToListenTo_.has_value();
}

void MessagingView::showScrim(double scrimAlpha) {
    if (!scrim_) return;
    if (tweens_) tweens_->killTweensOf(scrim_);
    // Every call starts again from 0, even with the scrim already up. The fade is linear, so the
    // default 0.8 stands at 0.4 after 0.2 s.
    scrim_->alpha = 0;
    scrim_->visible = true;
    scrim_->filter.reset();
    // Without an engine there is no fade, so the final alpha is set at once.
    if (!tweens_) {
        scrim_->alpha = scrimAlpha;
        return;
    }
    TweenVars vars;
    vars.ease = platform::tween::Ease::Linear;
    tweens_->to(scrim_, kScrimFadeSeconds, {prop<&DisplayObject::alpha>(scrimAlpha)}, std::move(vars));
}

void MessagingView::showBlackScrim(double /*scrimAlpha*/) {
    if (!scrim_) return;
    if (tweens_) tweens_->killTweensOf(scrim_);
    scrim_->alpha = 1;
    scrim_->visible = true;
    // hideScrim() leaves this filter on; showScrim() is what takes it off.
    scrim_->filter = platform::display::ColorFilter::black();
}

void MessagingView::hideScrim(bool doAllowClicking) {
    if (scrim_) {
        if (tweens_) tweens_->killTweensOf(scrim_);
        if (doAllowClicking) {
            scrim_->visible = false;
        } else {
            scrim_->visible = true;
            scrim_->alpha = 0;
        }
    }
    // Runs without a scrim too, since objects can be lifted even when its texture is missing.
    returnDisplayObjectsAboveScrimToParents();
}

void MessagingView::showSpeechAt(double x, double y, std::string_view text, std::string_view eventToStepToNextMessage,
                                 double fontSize, double targetWidth, double targetHeight, bool showClickInstructions) {
    if (destroyed_ || !narrator_) return;
    // Capturing plain `this` is enough, as addBranchingPath() wraps the callback in a check that
    // the view still lives.
    if (!eventToStepToNextMessage.empty())
        addBranchingPath(eventToStepToNextMessage,
                         [this](Event& event) { onStepToNextMessageEventToListenToTriggered(event); });
    narrator_->showSpeechAt(x, y, text, 0, fontSize, targetWidth, targetHeight, showClickInstructions);
    services_->playSound(SPEECH_SFX);
}

void MessagingView::hideNarrator() {
    if (narrator_) narrator_->disappear();
}

void MessagingView::hideNarratorBody() {
    if (narrator_) narrator_->hideBody();
}

void MessagingView::hideSpeechText() {
    if (narrator_) narrator_->hideSpeechText();
}

void MessagingView::showCalloutArrowAt(double x, double y, double rotation) {
    if (calloutArrow_) calloutArrow_->showAt(x, y, rotation);
}

void MessagingView::hideCalloutArrow() {
    if (calloutArrow_) calloutArrow_->hide();
}

void MessagingView::showSpecialImageAt(std::string_view imageName, double x, double y) {
    if (destroyed_) return;
    // Done before the lookup, so a missing region leaves no image rather than the previous one.
    removeSpecialImage();
    specialImage_ = services_->image(imageName, locator::GameServices::MissLine::Scenery);
    if (!specialImage_) return;
    specialImage_->alignPivot();
    specialImage_->x = x;
    specialImage_->y = y;
    addChild(specialImage_);
}

void MessagingView::removeSpecialImage() {
    if (specialImage_) specialImage_->removeFromParent(true);
    specialImage_.reset();
}

void MessagingView::hideEverything() {
    hideCalloutArrow();
    hideScrim();
    hideNarratorBody();
    hideSpeechText();
    removeSpecialImage();
    stopListeningForEvents();
}

void MessagingView::addBranchingPath(std::string_view eventName, BusCallback callback) {
    if (destroyed_) return;
    // An engaged map is what marks the step as waiting, and from here on taps no longer advance
    // it. Several events may be awaited at once; whichever callback steps on drops them all.
    if (!eventsToListenTo_) eventsToListenTo_.emplace();
    auto& paths = *eventsToListenTo_;
    // emplace() keeps an existing entry, so the old subscription has to go first for the new
    // callback to take its place.
    paths.erase(std::string(eventName));
    if (eventBus_ && callback) {
        std::weak_ptr<DisplayObject> self = weak_from_this();
        paths.emplace(
            std::string(eventName),
            eventBus_->subscribeDisplay(eventName, core::eventbus::IVelEventBus::DisplayCallback(
                                                       [self, this, callback = std::move(callback)](Event& event) {
                                                           auto alive = self.lock();
                                                           if (alive && !destroyed_) callback(event);
                                                       })));
    } else {
        // With no bus or no callback, an empty subscription still holds the entry, and the step
        // counts as waiting.
        paths.emplace(std::string(eventName), platform::events::Subscription());
    }
    if (narrator_) narrator_->hideInstructionsText();
}

void MessagingView::onStepToNextMessageEventToListenToTriggered(Event& /*event*/) {
    stepToNextMessage();
}

void MessagingView::stepToNextMessage() {
    if (destroyed_) return;
    // Dropped before anything else, so an event awaited by the old step cannot advance the next
    // one.
    stopListeningForEvents();
    canStepToNextMessage_ = false;
    releaseLockLater();
}

void MessagingView::releaseLockLater() {
    if (!tweens_) {
        canStepToNextMessage_ = true;
        return;
    }
    std::weak_ptr<DisplayObject> self = weak_from_this();
    // Each step files its own release. If a bus event steps on 0.6 s after a tap did, the tap's
    // release still opens the lock at 1 s, 0.4 s after the second step.
    tweens_->delayedCall(
        kStepLockSeconds,
        [self, this] {
            if (self.lock() && !destroyed_) canStepToNextMessage_ = true;
        },
        lockKey());
}

void MessagingView::stopListeningForEvents() {
    // Moved out first: a subscription removed while its callback runs must not destroy the running callable's
    // map entry from under the map.
    if (!eventsToListenTo_) return;
    auto paths = std::move(*eventsToListenTo_);
    eventsToListenTo_.reset();
}

void MessagingView::onTouch(TouchEvent& event) {
    const auto layer = touchListenLayer_.lock();
    if (!layer || event.getTouches(layer.get(), TouchPhase::Ended).empty()) return;
    if (isInSequenceNotListeningForEvent() && canStepToNextMessage_) {
        services_->playSound(clickSfxName_);
        // The step may destroy the view; the touch callback's locked pointer keeps it in memory
        // until this returns.
        stepToNextMessage();
        return;
    }
    // Reached by every other ended touch: during the lock, with no sequence running, or while bus
    // events are awaited.
    if (eventBus_) {
        MessagingEvent notice(MessagingEvent::INPUT_UP_WHILE_WAITING_FOR_EVENT);
        eventBus_->dispatchDisplayEvent(notice);
    }
}

}  // namespace puzzle::tutorial::messaging
