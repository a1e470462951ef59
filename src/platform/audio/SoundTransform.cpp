/*
 * Cleans volume and pan afresh on each call, then derives the two side gains from them.
 */
#include "platform/audio/SoundTransform.hpp"

#include <algorithm>
#include <cmath>

namespace platform::audio {

namespace {

double safeVolume(double volume) {
    return std::isfinite(volume) && volume > 0 ? volume : 0.0;
}

double safePan(double pan) {
    return std::isfinite(pan) ? std::clamp(pan, -1.0, 1.0) : 0.0;
}

}  // namespace

double SoundTransform::leftGain() const {
    // Volume 0.8 with pan 0.5 gives 0.8 * 0.5 = 0.4 here and 0.8 on the right.
    return safeVolume(volume) * std::min(1.0, 1.0 - safePan(pan));
}

double SoundTransform::rightGain() const {
    return safeVolume(volume) * std::min(1.0, 1.0 + safePan(pan));
}

}  // namespace platform::audio
