/*
 * Turns a seed and a counter into a repeatable sequence: a draw advances the counter and takes the
 * fraction of a scaled sine of their sum. The static operations forward to one lazily built
 * generator, and the float, integer, boolean and sign draws all go through nextRandom, so any of
 * them moves the sequence on by one step. Seeding clears the counter, so a saved position must be
 * set after the seed.
 */
#include "core/common/util/RandomSeed.hpp"

#include <memory>

#include "core/common/util/NumberConversion.hpp"
#include "core/common/util/PortableMath.hpp"

namespace core::common::util {

namespace {
std::unique_ptr<RandomSeed>& sharedSlot() {
    static std::unique_ptr<RandomSeed> slot;
    return slot;
}
}  // namespace

RandomSeed::RandomSeed(double seed) : seed_(seed) {}

RandomSeed& RandomSeed::instance() {
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_unique<RandomSeed>(0);
    return *slot;
}

void RandomSeed::resetInstance() {
    // References obtained from instance() dangle after this.
    sharedSlot().reset();
}

double RandomSeed::seed() {
    return instance().getSeed();
}
void RandomSeed::seed(double value) {
    instance().setSeed(value);
}
std::uint32_t RandomSeed::pointer() {
    return instance().getPointer();
}
void RandomSeed::pointer(std::uint32_t value) {
    instance().setPointer(value);
}
double RandomSeed::random() {
    return instance().nextRandom();
}
void RandomSeed::reset() {
    instance().resetPointer();
}
bool RandomSeed::boolean(double chance) {
    return instance().nextBoolean(chance);
}
std::int32_t RandomSeed::integer(double min, double max) {
    return instance().nextInteger(min, max);
}
double RandomSeed::float_(double min, double max) {
    return instance().nextFloat(min, max);
}
int RandomSeed::sign(double chance) {
    return instance().nextSign(chance);
}

std::uint32_t RandomSeed::getSeed() const {
    return NumberConversion::toUint32(seed_);
}

void RandomSeed::setSeed(double value) {
    seed_ = NumberConversion::toUint32(value);
    pointer_ = 0;
}

double RandomSeed::nextRandom() {
    // Added in 64 bits so that a counter of 4294967295 does not wrap before the modulo; 1999999 is
    // followed by 0.
    pointer_ = static_cast<std::uint32_t>((std::uint64_t{pointer_} + 1) % kPeriod);
    const double x = PortableMath::sin(seed_ + pointer_) * 10000;
    return x - std::floor(x);
}

double RandomSeed::nextFloat(double min, double max) {
    // A NaN max means a single bound was given: nextFloat(3) draws from 0 up to 3.
    if (std::isnan(max)) {
        max = min;
        min = 0;
    }
    return nextRandom() * (max - min) + min;
}

bool RandomSeed::nextBoolean(double chance) {
    return nextRandom() < chance;
}

int RandomSeed::nextSign(double chance) {
    return nextRandom() < chance ? 1 : -1;
}

std::int32_t RandomSeed::nextInteger(double min, double max) {
    return NumberConversion::toInt32(std::floor(nextFloat(min, max)));
}

}  // namespace core::common::util
