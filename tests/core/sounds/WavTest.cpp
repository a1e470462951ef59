// The WAV reader: the chunk walk, the sample formats it plays or converts, and the files it refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/SoundTestSupport.hpp"
#include "core/sounds/Utils.hpp"

namespace {

using core::sounds::Utils;
using core::sounds::Wav;
using sounds_test::Bytes;
using sounds_test::chunk;
using sounds_test::extensibleFmtBody;
using sounds_test::fmtBody;
using sounds_test::riff;

// Appends each value through put16 in its unsigned 16-bit form. The cast wraps modulo 65536, so
// -1000 goes in as 64536, the same bit pattern. An empty list gives an empty buffer.
Bytes samples16(std::initializer_list<std::int16_t> values) {
    Bytes out;
    for (const std::int16_t v : values) sounds_test::put16(out, static_cast<std::uint16_t>(v));
    return out;
}

// Copies the floats bit for bit in the host's byte order, 4 bytes each, so a row can use the same
// bytes both as file content and as the expected output.
Bytes samplesFloat(std::initializer_list<float> values) {
    Bytes out(values.size() * 4);
    std::memcpy(out.data(), std::data(values), out.size());
    return out;
}

// Copies with memcpy because a byte buffer may not be read through an int16_t pointer under the
// aliasing rules. The division drops an odd last byte: 7 bytes give 3 values.
std::vector<std::int16_t> asShorts(const Bytes& bytes) {
    std::vector<std::int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

// The float counterpart of asShorts: up to 3 bytes left over after the last whole float are
// dropped.
std::vector<float> asFloats(const Bytes& bytes) {
    std::vector<float> out(bytes.size() / 4);
    std::memcpy(out.data(), bytes.data(), out.size() * 4);
    return out;
}

// One accepted file and what the reader must report for it. The fields after the file describe the
// converted sound, which can differ from what the format chunk says.
struct Played {
    const char* what;
    Bytes file;
    const char* format;
    bool stereo;
    // Bytes per sample frame after conversion: 8-bit stereo grows from 2 to 4, and 24-bit mono
    // from 3 to 4.
    std::int32_t blockAlign;
    std::int32_t rate;
    Bytes data;  // what the reader gives
};

TEST(WavReader, PlaysOrConvertsTheSampleFormatsItKnows) {
    const Bytes pcm16 = samples16({0, 1000, -1000, 32767});
    const Bytes floats = samplesFloat({0.5f, -0.25f, 1.0f, 0.0f});
    // The converted rows are worked by hand. An 8-bit sample becomes (b - 128) · 256, so 0xFF
    // gives 127 · 256 = 32512 and 0x00 gives -32768. A 24-bit sample is little-endian and signed,
    // divided by 2^23: 00 00 40 is 0x400000, and 4194304 / 8388608 = 0.5.
    const std::vector<Played> cases = {
        {"16-bit mono", riff({chunk("fmt ", fmtBody(1, 1, 22050, 16)), chunk("data", pcm16)}), "short", false, 2, 22050,
         pcm16},
        {"16-bit stereo", riff({chunk("fmt ", fmtBody(1, 2, 44100, 16)), chunk("data", pcm16)}), "short", true, 4,
         44100, pcm16},
        {"8-bit stereo, unsigned, to 16-bit",
         riff({chunk("fmt ", fmtBody(1, 2, 8000, 8)), chunk("data", Bytes{0x80, 0xFF, 0x00, 0x81})}), "short", true, 4,
         8000, samples16({0, 32512, -32768, 256})},
        {"24-bit mono to float",
         riff({chunk("fmt ", fmtBody(1, 1, 48000, 24)),
               chunk("data", Bytes{0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00})}),
         "float", false, 4, 48000, samplesFloat({8388607.0f / 8388608.0f, -1.0f, 0.5f, 0.0f})},
        {"32-bit float stereo", riff({chunk("fmt ", fmtBody(3, 2, 48000, 32)), chunk("data", floats)}), "float", true,
         8, 48000, floats},
        {"extensible 16-bit", riff({chunk("fmt ", extensibleFmtBody(1, 2, 44100, 16)), chunk("data", pcm16)}), "short",
         true, 4, 44100, pcm16},
        {"extensible float", riff({chunk("fmt ", extensibleFmtBody(3, 1, 48000, 32)), chunk("data", floats)}), "float",
         false, 4, 48000, floats},
        {"18-byte format chunk",
         riff({chunk("fmt ",
                     [] {
                         Bytes b = fmtBody(1, 1, 22050, 16);
                         // Two more bytes, an extension size of 0, take the 16-byte body to 18.
                         sounds_test::put16(b, 0);
                         return b;
                     }()),
               chunk("data", pcm16)}),
         "short", false, 2, 22050, pcm16},
        {"odd chunk with its pad byte before the data",
         riff({chunk("fmt ", fmtBody(1, 1, 22050, 16)), chunk("LIST", Bytes{'a', 'b', 'c'}), chunk("data", pcm16)}),
         "short", false, 2, 22050, pcm16},
        {"chunks after the data",
         riff({chunk("fmt ", fmtBody(1, 1, 22050, 16)), chunk("data", pcm16), chunk("junk", Bytes(7, 1))}), "short",
         false, 2, 22050, pcm16},
    };
    for (const Played& c : cases) {
        const Wav wav = Utils::parseWavSound(c.file);
        // An ASSERT, since the comparisons below dereference the optional data; a refused file
        // ends the test here.
        ASSERT_TRUE(wav.data.has_value()) << c.what << ": " << wav.error;
        EXPECT_EQ(wav.format, c.format) << c.what;
        EXPECT_EQ(wav.stereo, c.stereo) << c.what;
        EXPECT_EQ(wav.blockAlign, c.blockAlign) << c.what;
        EXPECT_EQ(wav.samplesPerSec, c.rate) << c.what;
        // Wrapped in std::string so that the text is compared and not the pointers.
        if (std::string(c.format) == "short") {
            EXPECT_EQ(asShorts(*wav.data), asShorts(c.data)) << c.what;
        } else {
            // Exact equality holds because each expected value, 8388607 / 8388608 included, fits a
            // float's 24-bit significand without rounding.
            EXPECT_EQ(asFloats(*wav.data), asFloats(c.data)) << c.what;
        }
        EXPECT_TRUE(wav.error.empty()) << c.what;
    }
}

TEST(WavReader, GivesNoSoundWithAReasonForWhatItCannotRead) {
    const Bytes pcm16 = samples16({1, 2, 3, 4});
    // The valid file that the truncated rows cut from: 12 bytes of RIFF header, 8 + 16 of format
    // chunk and 8 + 8 of data chunk, 52 in all.
    const Bytes whole = riff({chunk("fmt ", fmtBody(1, 1, 22050, 16)), chunk("data", pcm16)});
    struct Refused {
        const char* what;
        Bytes file;
        const char* reason;  // a part of the error text
    };
    // The cut at 30 leaves 10 of the format chunk's 16 body bytes, and dropping 3 at the end
    // leaves 5 of the 8 data bytes. The size 0xFFFFFFF0 also guards against 32-bit wraparound:
    // added to a body offset of 44 it would wrap to 28, which lies inside the file.
    const std::vector<Refused> cases = {
        {"empty", {}, "RIFF header"},
        {"cut inside the header", Bytes(whole.begin(), whole.begin() + 10), "RIFF header"},
        {"cut inside the format chunk", Bytes(whole.begin(), whole.begin() + 30), "runs past the end"},
        {"cut inside the data", Bytes(whole.begin(), whole.end() - 3), "runs past the end"},
        {"a data size past the end", riff({chunk("fmt ", fmtBody(1, 1, 22050, 16)), chunk("data", pcm16, 4000)}),
         "runs past the end"},
        {"a chunk size past the end",
         riff({chunk("fmt ", fmtBody(1, 1, 22050, 16)), chunk("LIST", Bytes(4, 0), 0xFFFFFFF0), chunk("data", pcm16)}),
         "runs past the end"},
        {"no data chunk", riff({chunk("fmt ", fmtBody(1, 1, 22050, 16))}), "no data chunk"},
        {"no format chunk", riff({chunk("data", pcm16)}), "before the format chunk"},
        {"a short format chunk", riff({chunk("fmt ", Bytes(12, 1)), chunk("data", pcm16)}), "format chunk of 12"},
        {"a short extensible format chunk", riff({chunk("fmt ", fmtBody(0xFFFE, 1, 22050, 16)), chunk("data", pcm16)}),
         "extensible"},
        {"32-bit integers", riff({chunk("fmt ", fmtBody(1, 1, 22050, 32)), chunk("data", pcm16)}), "32-bit integer"},
        {"64-bit floats", riff({chunk("fmt ", fmtBody(3, 1, 22050, 64)), chunk("data", Bytes(16, 0))}), "64-bit float"},
        {"A-law", riff({chunk("fmt ", fmtBody(6, 1, 8000, 8)), chunk("data", pcm16)}), "format tag 6"},
        {"three channels", riff({chunk("fmt ", fmtBody(1, 3, 22050, 16)), chunk("data", Bytes(12, 0))}), "3 channels"},
        {"no channel", riff({chunk("fmt ", fmtBody(1, 0, 22050, 16)), chunk("data", pcm16)}), "0 channels"},
        {"a rate of 0", riff({chunk("fmt ", fmtBody(1, 1, 0, 16)), chunk("data", pcm16)}), "sample rate 0"},
    };
    for (const Refused& c : cases) {
        const Wav wav = Utils::parseWavSound(c.file);
        EXPECT_FALSE(wav.data.has_value()) << c.what;
        // An empty error fails too, as no reason is found in it. Both checks are EXPECTs, so one
        // failing row does not hide the rest.
        EXPECT_NE(wav.error.find(c.reason), std::string::npos) << c.what << ": " << wav.error;
    }
}

}  // namespace
