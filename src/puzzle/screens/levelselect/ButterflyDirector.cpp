/*
 * Keeps butterflies flying in an endless cycle by reusing the same objects. update() moves each
 * one and hands it to place() once it is far enough above the top, and place() chooses a new spot
 * and restarts it through appear(). A recycled butterfly keeps its size and colour but gets a new
 * position, delay and speed.
 */
#include "puzzle/screens/levelselect/ButterflyDirector.hpp"

#include "core/common/util/SharedRandomSource.hpp"
#include "platform/runtime/RandomSource.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "puzzle/screens/levelselect/Butterfly.hpp"

namespace puzzle::screens::levelselect {

namespace {

// How far above the top, in its own heights, a butterfly flies before it starts again.
constexpr double kHeightsAboveTop = 3;
// Area used for placing when the locator supplies no screen geometry.
constexpr double kDesignWidth = 480;
constexpr double kDesignHeight = 762;

}  // namespace

ButterflyDirector::ButterflyDirector(const locator::CommonManagers& managers, platform::runtime::IRandomSource* random)
    : services_(managers.gameServices()), geometry_(managers.screenGeometry()), random_(random) {
    touchable = false;
}

ButterflyDirector::~ButterflyDirector() = default;

double ButterflyDirector::draw(double min, double max) const {
    auto& source = random_ != nullptr ? *random_ : core::common::util::SharedRandomSource::get();
    return min + (max - min) * source.next();
}

void ButterflyDirector::initialize() {
    addButterfly();
}

void ButterflyDirector::addButterfly() {
    if (destroyed_) return;
    auto butterfly = std::make_shared<Butterfly>(services_, random_);
    // The movie has to exist before place() calls appear(), which schedules its intro.
    butterfly->initialize();
    butterflies_.push_back(butterfly);
    addChild(butterfly);
    place(*butterfly);
}

void ButterflyDirector::place(Butterfly& butterfly) {
    const double width = geometry_ ? geometry_->contentWidth() : kDesignWidth;
    const double height = geometry_ ? geometry_->contentHeight() : kDesignHeight;
    butterfly.x = draw(0, width);
    // y grows downwards, so this is the lower half: 381 to 762 at the design height. appear() then
    // hides the butterfly, so its jump from the top is not seen.
    butterfly.y = draw(height / 2, height);
    butterfly.appear();
}

void ButterflyDirector::update() {
    if (destroyed_) return;
    for (const auto& butterfly : butterflies_) {
        butterfly->update();
        // The limit scales with the butterfly: one 50 high restarts at y -150 or less. A waiting
        // butterfly has speed 0 and stays where it was placed.
        if (butterfly->y <= -kHeightsAboveTop * butterfly->height()) place(*butterfly);
    }
}

void ButterflyDirector::disappear() {
    if (destroyed_) return;
    for (const auto& butterfly : butterflies_) butterfly->disappear();
}

void ButterflyDirector::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    for (const auto& butterfly : butterflies_) {
        // Each butterfly leaves the tree before its own parts are released. Clearing the list
        // afterwards drops the director's shared references.
        butterfly->removeFromParent();
        butterfly->dispose();
    }
    butterflies_.clear();
}

void ButterflyDirector::dispose() {
    // destroy() returns early if it already ran, so calling both is allowed; the butterflies go
    // before the base sprite does.
    destroy();
    Sprite::dispose();
}

}  // namespace puzzle::screens::levelselect
