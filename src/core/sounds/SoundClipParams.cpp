/*
 * Turns the attributes of one XML element into a record of sound settings. The constructor
 * supplies the defaults, and deserializeXML then overwrites fields from the attributes it finds,
 * so an absent attribute usually leaves the value already held. volume and maxPlaybacksBehavior
 * differ: without their attribute they go back to a fixed default, even on a record that was
 * filled before.
 */
#include "core/sounds/SoundClipParams.hpp"

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>
#include <string_view>

#include "core/common/util/NumberConversion.hpp"
#include "core/sounds/Utils.hpp"

namespace core::sounds {

namespace {

using common::util::NumberConversion;

double numberOf(std::string_view text) {
    return Utils::numberFromText(text);
}

}  // namespace

SoundClipParams::SoundClipParams(std::string name, std::string path, std::int32_t type, double volume,
                                 double volumeRand, std::int32_t maxPlaybacks, std::string maxPlaybacksBehavior,
                                 double fadeIn, double fadeOut, double spawnIntensity, double spawnIntensityRand,
                                 std::uint32_t loops, double pan, std::string playBehavior)
    : name_(std::move(name)),
      path_(std::move(path)),
      type_(type),
      volume_(volume),
      volumeRand_(volumeRand),
      maxPlaybacks_(maxPlaybacks),
      maxPlaybacksBehavior_(std::move(maxPlaybacksBehavior)),
      fadeIn_(fadeIn),
      fadeOut_(fadeOut),
      spawnIntensity_(spawnIntensity),
      spawnIntensityRand_(spawnIntensityRand),
      loops_(loops),
      pan_(pan),
      playBehavior_(std::move(playBehavior)) {}

void SoundClipParams::deserializeXML(const pugi::xml_node& data) {
    const auto number = [&](const char* name, double& field) {
        if (const pugi::xml_attribute a = data.attribute(name)) field = numberOf(a.value());
    };
    // The text is parsed as a double first and then narrowed by NumberConversion; loops takes the
    // same route through the unsigned conversion.
    const auto integer = [&](const char* name, std::int32_t& field) {
        if (const pugi::xml_attribute a = data.attribute(name)) field = NumberConversion::toInt32(numberOf(a.value()));
    };
    const auto text = [&](const char* name, std::string& field) {
        if (const pugi::xml_attribute a = data.attribute(name)) field = a.value();
    };
    text("name", name_);
    text("path", path_);
    integer("type", type_);
    if (const pugi::xml_attribute a = data.attribute("volume")) {
        double v = numberOf(a.value());
        // Scaling comes before the clamp: "80" becomes 0.8, "250" becomes 2.5 and ends as 1, and
        // "1" is full volume, not one percent.
        if (v > 1) v *= 0.01;
        // NaN has to be caught before the clamp, because every comparison with it is false and
        // std::clamp would hand it on to volume_.
        volume_ = std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0);
    } else {
        volume_ = 1;
    }
    number("volumeRand", volumeRand_);
    integer("maxPlaybacks", maxPlaybacks_);
    if (const pugi::xml_attribute a = data.attribute("maxPlaybacksBehavior")) {
        maxPlaybacksBehavior_ = a.value();
    } else {
        maxPlaybacksBehavior_ = "StealOldest";
    }
    number("fadeIn", fadeIn_);
    number("fadeOut", fadeOut_);
    number("spawnIntensity", spawnIntensity_);
    number("spawnIntensityRand", spawnIntensityRand_);
    if (const pugi::xml_attribute a = data.attribute("loops")) loops_ = NumberConversion::toUint32(numberOf(a.value()));
    number("pan", pan_);
    text("playBehavior", playBehavior_);
}

std::shared_ptr<SoundClipParams> SoundClipParams::fromXML(const pugi::xml_node& data) {
    auto params = std::make_shared<SoundClipParams>();
    params->deserializeXML(data);
    return params;
}

}  // namespace core::sounds
