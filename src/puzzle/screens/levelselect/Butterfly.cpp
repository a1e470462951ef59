/*
 * Runs one butterfly through repeated flights: hidden wait, intro on the spot, then a steady
 * climb. appear() draws a delay and schedules start(), whose intro leads to onIntroComplete(), and
 * only there does the speed become non-zero. update() may therefore be called at any time, as it
 * moves nothing before the flight. Size and colour are drawn once in initialize(), while delay and
 * speed are drawn anew for each flight.
 */
#include "puzzle/screens/levelselect/Butterfly.hpp"

#include <cmath>

#include "core/common/util/SharedRandomSource.hpp"
#include "platform/runtime/RandomSource.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/constants/Colors.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::screens::levelselect {

using platform::display::DisplayObject;

Butterfly::Butterfly(std::shared_ptr<locator::GameServices> services, platform::runtime::IRandomSource* random)
    : services_(services ? std::move(services) : std::make_shared<locator::GameServices>()),
      random_(random),
      tweens_(services_->tweens()) {}

// Its listener goes with its members; its delayed start holds it weakly.
Butterfly::~Butterfly() {
    // The delayed start captures a bare this, so it must be killed here in case dispose() was
    // never called.
    if (tweens_) tweens_->killDelayedCallsTo(this);
}

double Butterfly::draw(double min, double max) const {
    auto& source = random_ != nullptr ? *random_ : core::common::util::SharedRandomSource::get();
    return min + (max - min) * source.next();
}

void Butterfly::initialize() {
    if (disposed_ || armatureSprite_) return;
    touchable = false;
    armature_ = services_->movie(LIBRARY, MOVIE, locator::GameServices::MissLine::Scenery);
    // The scale lies between 0.33 x 0.25 = 0.0825 and 0.33 x 0.5 = 0.165. Size and colour are
    // drawn before the movie is checked, so a missing movie uses up the same number of random
    // draws.
    sizeScale_ = BASE_SCALE * draw(MIN_SIZE, MAX_SIZE);
    const auto& colors = constants::Colors::BUTTERFLY_COLORS;
    auto pick = static_cast<std::size_t>(std::floor(draw(0, static_cast<double>(colors.size()))));
    // A draw at the very top of the range would give an index equal to the size; it is pulled back
    // to the last colour.
    if (pick >= colors.size()) pick = colors.size() - 1;
    color_ = colors[pick];
    if (!armature_) return;
    armatureSprite_ = armature_->display();
    armatureSprite_->setScale(sizeScale_);
    // The armature sets its images' colours at every pose, so the tint rides on its display sprite.
    armatureSprite_->filter = platform::display::ColorFilter::tint(color_);
    armatureSprite_->alignPivot();
    armatureSprite_->alpha = ALPHA;
    armatureSprite_->touchable = false;
    addChild(armatureSprite_);
}

// May interrupt a flight or an intro: the old start and the completion listener are dropped first,
// so neither can launch the butterfly during the new wait.
void Butterfly::appear() {
    if (disposed_) return;
    speed_ = 0;
    visible = false;
    waitingForIntro_ = false;
    complete_.reset();
    if (tweens_ && pendingStart_) tweens_->kill(pendingStart_);
    pendingStart_ = {};
    appearDelay_ = draw(0, MAX_APPEAR_DELAY);
    if (!tweens_) {
        start();
        return;
    }
    // Only `this`: the call fits in the function's own room (no allocation per flight). It cannot outlive the
    // butterfly, whose dispose() and destructor kill it.
    pendingStart_ = tweens_->delayedCall(
        appearDelay_,
        [this] {
            if (disposed_) return;
            pendingStart_ = {};
            start();
        },
        this);
}

bool Butterfly::isAppearPending() const {
    return tweens_ && pendingStart_ && tweens_->isActive(pendingStart_);
}

void Butterfly::start() {
    visible = true;
    // Set before the movie is tried, because onIntroComplete() ignores calls made while it is
    // false. If the intro cannot play, the flight begins at once.
    waitingForIntro_ = true;
    if (!armature_ || armature_->isDisposed() || !armature_->play(INTRO)) {
        onIntroComplete();
        return;
    }
    complete_ = armatureSprite_->subscribe(
        platform::skeleton::Armature::COMPLETE, [this](platform::display::Event&) { onIntroComplete(); }, this);
}

void Butterfly::onIntroComplete() {
    // Only the first completion after start() counts; dropping the subscription keeps later
    // completions of other animations from drawing a new speed.
    if (disposed_ || !waitingForIntro_) return;
    waitingForIntro_ = false;
    complete_.reset();
    speed_ = draw(MIN_SPEED, MAX_SPEED);
    if (armature_ && !armature_->isDisposed()) armature_->play(NORMAL);
}

void Butterfly::disappear() {
    if (disposed_) return;
    speed_ = 0;
    if (armature_ && !armature_->isDisposed()) armature_->play(CLOSE);
}

void Butterfly::update() {
    if (disposed_) return;
    // The y axis points down, so subtracting moves up. The step is per call, not per second: at
    // speed 4, 100 calls climb 400 units.
    y -= speed_;
}

void Butterfly::dispose() {
    if (disposed_) return;
    disposed_ = true;
    if (tweens_) {
        if (pendingStart_) tweens_->kill(pendingStart_);
        // Pending calls go before the movie is released, since start() would use it.
        tweens_->killDelayedCallsTo(this);
    }
    pendingStart_ = {};
    complete_.reset();
    waitingForIntro_ = false;
    speed_ = 0;
    if (armature_) armature_->dispose();
    armature_.reset();
    armatureSprite_.reset();
    Sprite::dispose();
}

}  // namespace puzzle::screens::levelselect
