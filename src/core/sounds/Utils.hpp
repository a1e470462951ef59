// The sound layer's helpers: pan from a position, WAV reading, sound names, shuffles and the channel to steal.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/sounds/ISoundClipChannel.hpp"
#include "core/sounds/Wav.hpp"

namespace core::sounds {

class Utils {
public:
    /// x / appWidth - 0.5: -0.5 at the left edge, 0.5 at the right.
    [[nodiscard]] static double pan(double x, double appWidth);

    /// Reads a RIFF WAVE file, walking its chunks by their sizes (odd ones padded by a byte). Plays 16-bit
    /// integer and 32-bit float samples (format tag 1, 3 or the extensible form of either) as they are, turns
    /// 8-bit into 16-bit and 24-bit into float samples, mono or stereo. Anything else, and a file too short for
    /// a read or for a size it declares, gives no data and an error text. Never reads outside `bytes`.
    [[nodiscard]] static Wav parseWavSound(std::span<const std::uint8_t> bytes);

    /// The name a path gives: the file name, "%20" read as a blank, up to its first character that is not a
    /// letter, digit, underscore, blank or hyphen; none when nothing matches.
    [[nodiscard]] static std::optional<std::string> getAssetNameFromUrl(std::string_view url);
    /// Group name and variant suffix around the last "#"; none without a "#".
    [[nodiscard]] static std::optional<std::pair<std::string, std::string>> getMultiSoundName(std::string_view name);
    /// A shuffled copy: each position in turn swaps with one drawn uniformly among all.
    [[nodiscard]] static std::vector<std::string> shuffleArray(const std::vector<std::string>& elements);
    /// The channel a play at the limit gives up under the behaviour, or null ("None" and unknown texts).
    [[nodiscard]] static std::shared_ptr<ISoundClipChannel> stealChannel(
        const std::vector<std::shared_ptr<ISoundClipChannel>>& channels, std::string_view maxPlaybacksBehavior);
    /// A number written as decimal text: blanks around it dropped, the empty text 0, anything else NaN.
    [[nodiscard]] static double numberFromText(std::string_view text);
};

}  // namespace core::sounds
