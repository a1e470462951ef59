#include "puzzle/screens/levelselect/ButterflyDirector.hpp"

#include "platform/runtime/RandomSource.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "puzzle/screens/levelselect/Butterfly.hpp"

namespace puzzle::screens::levelselect {

ButterflyDirector::ButterflyDirector(const locator::CommonManagers& managers, platform::runtime::IRandomSource* random)
    : services_(managers.gameServices()), geometry_(managers.screenGeometry()), random_(random) {}
ButterflyDirector::~ButterflyDirector() = default;
void ButterflyDirector::initialize() {}
void ButterflyDirector::addButterfly() {}
void ButterflyDirector::update() {}
void ButterflyDirector::disappear() {}
void ButterflyDirector::destroy() {
    destroyed_ = true;
}
void ButterflyDirector::dispose() {
    destroy();
    Sprite::dispose();
}
void ButterflyDirector::place(Butterfly&) {}
double ButterflyDirector::draw(double min, double) const {
    return min;
}

}  // namespace puzzle::screens::levelselect
