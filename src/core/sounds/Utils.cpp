/*
 * Turns WAV bytes into samples the platform plays, and holds small helpers for names, shuffling,
 * number text and the choice of a channel. parseWavSound() walks the chunks, keeps the latest
 * format chunk and, at the first data chunk, passes both to samplesOf(), which copies or converts
 * the samples. Input that cannot be played comes back as a Wav without data and with an error
 * text. The other helpers stand alone and share no state with the parser.
 */
#include "core/sounds/Utils.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/common/util/SharedRandomSource.hpp"
#include "core/common/util/StringUtility.hpp"
#include "core/sounds/PlaybacksBehavior.hpp"

namespace core::sounds {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::size_t kFmtFields = 16;
constexpr std::size_t kFmtExtensibleFields = 40;
constexpr std::uint32_t kMaxRate = 384000;

/// Little-endian reads that never pass the end: each says whether the bytes were there.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    [[nodiscard]] std::size_t size() const { return bytes_.size(); }
    // The count is compared with what is left after `at`, so at + count is never formed and cannot
    // wrap. With 20 bytes, has(12, 8) holds and has(13, 8) does not.
    [[nodiscard]] bool has(std::size_t at, std::size_t count) const {
        return at <= bytes_.size() && count <= bytes_.size() - at;
    }
    // Reads unchecked, as do u32(), tag() and span(): the caller must have confirmed the range
    // with has().
    [[nodiscard]] std::uint16_t u16(std::size_t at) const {
        return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
    }
    [[nodiscard]] std::uint32_t u32(std::size_t at) const {
        // Each byte is widened before its shift; as a signed int, a top byte of 0x80 or more would
        // be shifted into the sign bit.
        return static_cast<std::uint32_t>(bytes_[at]) | (static_cast<std::uint32_t>(bytes_[at + 1]) << 8) |
               (static_cast<std::uint32_t>(bytes_[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes_[at + 3]) << 24);
    }
    // The view points into the input and is good only while those bytes live.
    [[nodiscard]] std::string_view tag(std::size_t at) const {
        return {reinterpret_cast<const char*>(bytes_.data() + at), 4};
    }
    [[nodiscard]] std::span<const std::uint8_t> span(std::size_t at, std::size_t count) const {
        return bytes_.subspan(at, count);
    }

private:
    std::span<const std::uint8_t> bytes_;
};

struct Format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
};

// Drops the samples, so that a Wav with data can be told from a failed one by `data` alone; fields
// such as the rate stay as they were set.
Wav failed(Wav wav, std::string why) {
    wav.data.reset();
    wav.error = std::move(why);
    return wav;
}

// Low byte first, whatever the host's order: -32768 becomes 00 80.
void put16(std::vector<std::uint8_t>& out, std::int32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// Copies the bit pattern, not the numeric value, and writes it low byte first: 1.0f is 0x3F800000
// and becomes 00 00 80 3F.
void putFloat(std::vector<std::uint8_t>& out, float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((bits >> shift) & 0xFF));
}

/// The samples of the data chunk in a form the platform plays, or an error text.
Wav samplesOf(const Format& format, std::span<const std::uint8_t> data) {
    Wav wav;
    wav.stereo = format.channels == 2;
    wav.samplesPerSec = static_cast<std::int32_t>(format.rate);
    const std::size_t channels = format.channels;
    // Integer samples can be 32 bits wide too, so the width alone does not decide; tag and width
    // must both match.
    if (format.tag == kFormatFloat && format.bits == 32) {
        wav.format = "float";
        wav.blockAlign = static_cast<std::int32_t>(channels * 4);
        wav.data.emplace(data.begin(), data.end());
        return wav;
    }
    if (format.tag == kFormatFloat)
        return failed(wav, std::to_string(format.bits) + "-bit float samples are not played");
    if (format.tag != kFormatPcm) return failed(wav, "format tag " + std::to_string(format.tag) + " is not played");
    switch (format.bits) {
        case 16:
            wav.format = "short";
            wav.blockAlign = static_cast<std::int32_t>(channels * 2);
            wav.data.emplace(data.begin(), data.end());
            return wav;
        case 8: {
            wav.format = "short";
            wav.blockAlign = static_cast<std::int32_t>(channels * 2);
            // Whole frames only: 5 bytes of stereo give 5 / 2 * 2 = 4 samples and the last byte is
            // dropped. The divisor is not zero because parseWavSound() lets only 1 or 2 channels
            // through.
            const std::size_t samples = data.size() / channels * channels;
            std::vector<std::uint8_t> out;
            out.reserve(samples * 2);
            // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
            // 255 becomes 32512.
            for (std::size_t i = 0; i < samples; ++i) put16(out, (static_cast<std::int32_t>(data[i]) - 128) * 256);
            wav.data = std::move(out);
            return wav;
        }
        case 24: {
            wav.format = "float";
            wav.blockAlign = static_cast<std::int32_t>(channels * 4);
            // Whole frames again, at 3 bytes a sample: 10 bytes of stereo give 10 / 6 * 2 = 2
            // samples.
            const std::size_t samples = data.size() / (channels * 3) * channels;
            std::vector<std::uint8_t> out;
            out.reserve(samples * 4);
            for (std::size_t i = 0; i < samples; ++i) {
                const std::uint8_t* s = data.data() + i * 3;
                std::int32_t v = s[0] | (s[1] << 8) | (s[2] << 16);
                // Bit 23 is the sign. Taking off 2^24 extends it to 32 bits: 0xFFFFFF is 16777215
                // and becomes -1.
                if ((v & 0x800000) != 0) v -= 0x1000000;
                // Dividing by 2^23 brings the value into -1 up to just under 1; 0x400000 gives
                // 0.5. A float holds 24-bit integers exactly, so no precision is lost.
                putFloat(out, static_cast<float>(v) / 8388608.0f);
            }
            wav.data = std::move(out);
            return wav;
        }
        default:
            return failed(wav, std::to_string(format.bits) + "-bit integer samples are not played");
    }
}

}  // namespace

// The result is not limited to the edges: an x outside the application's width gives a value
// beyond -0.5 or 0.5. With a width of 800, x = 600 gives 0.25.
double Utils::pan(double x, double appWidth) {
    return x / appWidth - 0.5;
}

Wav Utils::parseWavSound(std::span<const std::uint8_t> bytes) {
    const Reader in(bytes);
    Wav none;
    // RIFF tag, file size, WAVE tag: read past, not compared.
    if (!in.has(0, 12)) return failed(none, "too short for a RIFF header");
    std::optional<Format> format;
    std::size_t at = 12;
    while (in.has(at, 8)) {
        const std::string_view id = in.tag(at);
        const std::uint32_t size = in.u32(at + 4);
        const std::size_t body = at + 8;
        // The declared size is checked before the chunk is looked at, so even a chunk that would
        // be skipped fails the whole parse when it is cut short.
        if (!in.has(body, size)) return failed(none, "the \"" + std::string(id) + "\" chunk runs past the end");
        if (id == "fmt ") {
            // The fields read below end at offset 16, the bit width being the two bytes at 14; a
            // shorter chunk would let those reads run into the next one.
            if (size < kFmtFields) return failed(none, "format chunk of " + std::to_string(size) + " bytes");
            Format f;
            f.tag = in.u16(body);
            f.channels = in.u16(body + 2);
            f.rate = in.u32(body + 4);
            f.bits = in.u16(body + 14);
            // The extensible form keeps the real sample kind in its sub-format at offset 24.
            // Replacing the tag here lets samplesOf() treat it like the plain form.
            if (f.tag == kFormatExtensible) {
                if (size < kFmtExtensibleFields)
                    return failed(none, "extensible format chunk of " + std::to_string(size) + " bytes");
                f.tag = in.u16(body + 24);  // the sub-format's leading code
            }
            if (f.channels != 1 && f.channels != 2)
                return failed(none, std::to_string(f.channels) + " channels are not played (1 or 2 are)");
            if (f.rate == 0 || f.rate > kMaxRate) return failed(none, "sample rate " + std::to_string(f.rate));
            // Set only after every check has passed; a later format chunk replaces this one if it
            // comes before the data.
            format = f;
        } else if (id == "data") {
            // Samples cannot be read without their width and channel count. Whatever follows the
            // first data chunk is not looked at.
            if (!format) return failed(none, "data chunk before the format chunk");
            return samplesOf(*format, in.span(body, size));
        }
        // An odd body is followed by a pad byte: a body at 20 of size 5 puts the next chunk at 26.
        // Each round moves on by at least the 8 header bytes, so empty chunks cannot stall the
        // loop, and a missing last pad byte merely ends it.
        at = body + size + (size & 1U);
    }
    return failed(none, format ? "no data chunk" : "no format chunk");
}

std::optional<std::string> Utils::getAssetNameFromUrl(std::string_view url) {
    return common::util::StringUtility::getAssetNameFromUrl(url);
}

// The last "#" splits the name, so "a#b#2" gives "a#b" and "2", while "shot#" gives "shot" and an
// empty suffix.
std::optional<std::pair<std::string, std::string>> Utils::getMultiSoundName(std::string_view name) {
    const std::size_t hash = name.rfind('#');
    if (hash == std::string_view::npos) return std::nullopt;
    return std::make_pair(std::string(name.substr(0, hash)), std::string(name.substr(hash + 1)));
}

std::vector<std::string> Utils::shuffleArray(const std::vector<std::string>& elements) {
    std::vector<std::string> out = elements;
    const std::size_t n = out.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto j = static_cast<std::size_t>(common::util::SharedRandomSource::next() * static_cast<double>(n));
        // The limit keeps the index inside the list should the scaled draw reach n. An empty list
        // never gets here, so n - 1 does not wrap.
        std::swap(out[i], out[std::min(j, n - 1)]);
    }
    return out;
}

// One pass keeps the best channel so far, using the play position as the measure of age. Null
// entries are skipped, and a list without channels gives null. Ties differ: at positions 3, 8, 8
// the oldest rule takes the last channel because of its >=, whereas the newest and quietest rules
// keep the first of equals.
std::shared_ptr<ISoundClipChannel> Utils::stealChannel(const std::vector<std::shared_ptr<ISoundClipChannel>>& channels,
                                                       std::string_view maxPlaybacksBehavior) {
    std::shared_ptr<ISoundClipChannel> chosen;
    double best = 0;
    for (const auto& channel : channels) {
        if (!channel) continue;
        if (maxPlaybacksBehavior == PlaybacksBehavior::STEAL_NEWEST) {
            const double position = channel->position();
            if (!chosen || position < best) {
                chosen = channel;
                best = position;
            }
        } else if (maxPlaybacksBehavior == PlaybacksBehavior::STEAL_OLDEST) {
            const double position = channel->position();
            if (!chosen || position >= best) {
                chosen = channel;
                best = position;
            }
        } else if (maxPlaybacksBehavior == PlaybacksBehavior::STEAL_QUIETEST) {
            const double volume = channel->volume();
            if (!chosen || volume < best) {
                chosen = channel;
                best = volume;
            }
        } else {
            return nullptr;
        }
    }
    return chosen;
}

// The sign is taken off by hand because std::from_chars accepts a leading "-" but no "+".
double Utils::numberFromText(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty()) return 0;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity")
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // One sign is already gone. A lone sign leaves nothing, and a second one must be refused here,
    // since std::from_chars would read the "-5" left of "+-5".
    if (text.empty() || text.front() == '+' || text.front() == '-') return kNaN;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12px" stops at the "p" and gives NaN, as does a number too
    // large for a double, such as "1e999".
    if (ec != std::errc() || end != text.data() + text.size()) return kNaN;
    return negative ? -value : value;
}

}  // namespace core::sounds
