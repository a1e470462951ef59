/*
 * Runs one reusable particle through its cycle: parked, spawned but waiting, visible and moving,
 * dead, parked again. initialize() must come before the first spawn, since it fixes the type and
 * fetches the tween engine that times the appearance. Size is kept as a wanted width and height
 * and turned into a scale of the body sprite, while the image inside stays centred on its pivot.
 */
#include "puzzle/engine/scenery/Particle.hpp"

#include <algorithm>

#include "puzzle/locator/GameServices.hpp"

namespace puzzle::engine::scenery {

Particle::Particle(std::shared_ptr<locator::GameServices> services) : services_(std::move(services)) {}

Particle::~Particle() {
    cancelAppearance();
}

void Particle::initialize(ParticleManager* manager, std::int32_t type) {
    manager_ = manager;
    type_ = type;
    tweens_ = services_->tweens();
    if (type_ == GENERIC) {
        body_ = std::make_shared<platform::display::Sprite>();
        addChild(body_);
        setBody(services_->image("whiteSquare32", locator::GameServices::MissLine::Scenery));
    }
    // Starts in the same parked and dead state that a returned particle has.
    onUnspawn();
}

void Particle::setBody(std::shared_ptr<platform::display::Image> image) {
    bodyImage_ = std::move(image);
    // Zero sizes stay in place when there is no image, and applyBodySize() then scales the body to
    // 0.
    imageWidth_ = 0;
    imageHeight_ = 0;
    if (!bodyImage_ || !body_) return;
    imageWidth_ = bodyImage_->width();
    imageHeight_ = bodyImage_->height();
    bodyImage_->pivotX = bodyImage_->texture()->width() / 2;
    bodyImage_->pivotY = bodyImage_->texture()->height() / 2;
    body_->addChild(bodyImage_);
}

void Particle::applyBodySize() {
    if (!body_) return;
    // An image 32 wide with a wanted width of 8 gives a scale of 0.25. The clamp stops a size that
    // has shrunk past zero from mirroring the image, and the test avoids dividing by zero.
    body_->scaleX = imageWidth_ > 0 ? std::max(0.0, bodyWidth_) / imageWidth_ : 0;
    body_->scaleY = imageHeight_ > 0 ? std::max(0.0, bodyHeight_) / imageHeight_ : 0;
}

void Particle::cancelAppearance() {
    if (!appearance_) return;
    if (const auto tweens = tweens_.lock()) tweens->kill(appearance_);
    appearance_ = {};
}

void Particle::onSpawn(Spawn spawn) {
    if (isDisposed()) return;
    // A reused particle must not be shown early by a callback from its previous spawn.
    cancelAppearance();
    if (type_ == GENERIC) {
        if (bodyImage_) bodyImage_->setTint(spawn.color);
    } else {
        // The body sprite stays from spawn to spawn; only its image changes.
        if (!body_) body_ = std::make_shared<platform::display::Sprite>();
        if (body_->parent() != this) addChild(body_);
        if (bodyImage_) bodyImage_->removeFromParent();
        setBody(std::move(spawn.image));
    }
    x = spawn.x;
    y = spawn.y;
    bodyWidth_ = spawn.width > 0 ? spawn.width : imageWidth_;
    bodyHeight_ = spawn.height > 0 ? spawn.height : imageHeight_;
    applyBodySize();
    widthVel_ = spawn.widthVel;
    heightVel_ = spawn.heightVel;
    xVel_ = spawn.xVel;
    yVel_ = spawn.yVel;
    gravity_ = spawn.gravity;
    rotationVel_ = spawn.rotationVel;
    alpha = spawn.alpha;
    alphaVel_ = spawn.alphaVel;
    rotation = 0;
    // Alive but hidden is the waiting state: update() leaves it alone, and isDead() stays false so
    // it is not collected before it shows.
    dead_ = false;
    visible = false;
    const auto tweens = tweens_.lock();
    if (!tweens) {
        visible = true;
        return;
    }
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    appearance_ = tweens->delayedCall(std::max(0.0, spawn.appearDelay), [weak] {
        const auto self = std::static_pointer_cast<Particle>(weak.lock());
        if (!self) return;
        // The call has fired, so its handle is dropped and cancelAppearance() has nothing left to
        // kill.
        self->appearance_ = {};
        if (!self->dead_ && !self->isDisposed()) self->visible = true;
    });
}

// Position moves before gravity changes the speed: with yVel_ -3 and gravity 0.7 the first step is
// -3, the next -2.3. Reaching zero in alpha, width or height ends the particle; alpha 1 falling by
// 0.03 lasts 34 updates.
void Particle::update() {
    if (dead_ || !visible) return;
    x += xVel_;
    y += yVel_;
    yVel_ += gravity_;
    bodyWidth_ += widthVel_;
    bodyHeight_ += heightVel_;
    applyBodySize();
    rotation += rotationVel_;
    alpha = std::max(0.0, alpha + alphaVel_);
    dead_ = alpha <= 0 || bodyWidth_ <= 0 || bodyHeight_ <= 0;
}

void Particle::onUnspawn() {
    cancelAppearance();
    if (type_ == SPECIFIC) {
        if (bodyImage_) bodyImage_->removeFromParent();
        bodyImage_.reset();
        imageWidth_ = 0;
        imageHeight_ = 0;
    }
    x = kParkedX;
    y = 0;
    xVel_ = yVel_ = gravity_ = widthVel_ = heightVel_ = rotationVel_ = alphaVel_ = 0;
    dead_ = true;
    visible = false;
}

void Particle::destroy() {
    if (isDisposed()) return;
    const auto keepAlive = weak_from_this().lock();
    cancelAppearance();
    dead_ = true;
    visible = false;
    removeFromParent();
    body_.reset();
    bodyImage_.reset();
    manager_ = nullptr;
    dispose();
}

}  // namespace puzzle::engine::scenery
