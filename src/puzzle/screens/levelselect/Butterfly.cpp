#include "puzzle/screens/levelselect/Butterfly.hpp"

#include "platform/runtime/RandomSource.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::screens::levelselect {

Butterfly::Butterfly(std::shared_ptr<locator::GameServices> services, platform::runtime::IRandomSource* random)
    : services_(std::move(services)), random_(random) {}
Butterfly::~Butterfly() = default;
void Butterfly::initialize() {}
void Butterfly::appear() {}
void Butterfly::disappear() {}
void Butterfly::update() {
    y -= speed_;
}
void Butterfly::dispose() {
    disposed_ = true;
    Sprite::dispose();
}
bool Butterfly::isAppearPending() const {
    return false;
}
double Butterfly::draw(double min, double) const {
    return min;
}
void Butterfly::start() {}
void Butterfly::onIntroComplete() {}

}  // namespace puzzle::screens::levelselect
