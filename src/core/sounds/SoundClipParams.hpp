// The settings of one sound (or of a group of variants) as the sound list gives them; shared by value holders.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace pugi {
class xml_node;
}

namespace core::sounds {

/// A record may be shared (every variant of a group with a `params` element plays with one record), so it is
/// held by std::shared_ptr.
class SoundClipParams {
public:
    explicit SoundClipParams(std::string name = {}, std::string path = "", std::int32_t type = 0, double volume = 1,
                             double volumeRand = 0, std::int32_t maxPlaybacks = 35,
                             std::string maxPlaybacksBehavior = "StealOldest", double fadeIn = 0, double fadeOut = 0,
                             double spawnIntensity = 0, double spawnIntensityRand = 0, std::uint32_t loops = 1,
                             double pan = 0, std::string playBehavior = "NONE");

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::string& path() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }
    [[nodiscard]] double volume() const { return volume_; }
    void setVolume(double volume) { volume_ = volume; }
    [[nodiscard]] double volumeRand() const { return volumeRand_; }
    [[nodiscard]] std::int32_t type() const { return type_; }
    [[nodiscard]] std::int32_t maxPlaybacks() const { return maxPlaybacks_; }
    [[nodiscard]] const std::string& maxPlaybacksBehavior() const { return maxPlaybacksBehavior_; }
    /// Seconds.
    [[nodiscard]] double fadeIn() const { return fadeIn_; }
    [[nodiscard]] double fadeOut() const { return fadeOut_; }
    [[nodiscard]] double spawnIntensity() const { return spawnIntensity_; }
    [[nodiscard]] double spawnIntensityRand() const { return spawnIntensityRand_; }
    /// Plays of one request; 0 plays endlessly.
    [[nodiscard]] std::uint32_t loops() const { return loops_; }
    [[nodiscard]] double pan() const { return pan_; }
    [[nodiscard]] const std::string& playBehavior() const { return playBehavior_; }

    /// Every attribute present replaces its field (numbers read as decimal text, an empty one as 0). `volume`
    /// above 1 is a percentage and the result is clamped to 0..1; an absent `volume` is 1 and an absent
    /// `maxPlaybacksBehavior` "StealOldest"; `name` only when present.
    void deserializeXML(const pugi::xml_node& data);
    /// A default record read from the element.
    [[nodiscard]] static std::shared_ptr<SoundClipParams> fromXML(const pugi::xml_node& data);

private:
    std::string name_;
    std::string path_;
    std::int32_t type_;
    double volume_;
    double volumeRand_;
    std::int32_t maxPlaybacks_;
    std::string maxPlaybacksBehavior_;
    double fadeIn_;
    double fadeOut_;
    double spawnIntensity_;
    double spawnIntensityRand_;
    std::uint32_t loops_;
    double pan_;
    std::string playBehavior_;
};

}  // namespace core::sounds
