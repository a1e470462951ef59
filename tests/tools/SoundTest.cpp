// Every sound of the sound list decodes with libmpg123 and lasts as long as its recipe says; the music
// loops without a jump at the seam.
#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "support/AssetRoot.hpp"

namespace {

using assets_test::AssetRoot;

struct Decoded {
    long rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;  // interleaved
    [[nodiscard]] std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    [[nodiscard]] double seconds() const {
        return rate > 0 ? static_cast<double>(frames()) / static_cast<double>(rate) : 0;
    }
};

/// Decodes the whole file as 16-bit samples; gapless decoding drops the encoder's delay and padding.
Decoded decode(const std::string& path) {
    Decoded out;
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    EXPECT_NE(handle, nullptr) << mpg123_plain_strerror(error);
    if (handle == nullptr) return out;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    mpg123_format_none(handle);
    for (const long rate : {22050L, 44100L, 48000L})
        mpg123_format(handle, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(handle, path.c_str()) != MPG123_OK) {
        ADD_FAILURE() << path << ": " << mpg123_strerror(handle);
        mpg123_delete(handle);
        return out;
    }
    int encoding = 0;
    mpg123_getformat(handle, &out.rate, &out.channels, &encoding);
    std::vector<unsigned char> buffer(65536);
    for (;;) {
        std::size_t done = 0;
        const int status = mpg123_read(handle, buffer.data(), buffer.size(), &done);
        const auto* pcm = reinterpret_cast<const std::int16_t*>(buffer.data());
        out.samples.insert(out.samples.end(), pcm, pcm + done / 2);
        if (status == MPG123_NEW_FORMAT) {
            mpg123_getformat(handle, &out.rate, &out.channels, &encoding);
            continue;
        }
        if (status != MPG123_OK) {
            EXPECT_EQ(status, MPG123_DONE) << path << ": " << mpg123_strerror(handle);
            break;
        }
    }
    mpg123_close(handle);
    mpg123_delete(handle);
    return out;
}

/// The "length" line of the recipe the sound was made from.
double recipeLength(const std::string& stem) {
    for (const char* kind : {".music", ".sound"}) {
        const std::string path = AssetRoot::sourcePath("assets/src/sounds/" + stem + kind);
        if (!std::ifstream(path).good()) continue;
        for (const auto& row : AssetRoot::words(path))
            if (row[0] == "length" && row.size() == 2) return std::stod(row[1]);
        ADD_FAILURE() << path << " has no length";
    }
    ADD_FAILURE() << "no recipe for " << stem;
    return 0;
}

std::vector<std::string> soundPaths() {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(AssetRoot::sourcePath("assets/config/sounds.xml").c_str()));
    std::vector<std::string> out;
    for (const auto sound : doc.document_element().children("sound")) out.emplace_back(sound.attribute("path").value());
    return out;
}

class EverySound : public ::testing::TestWithParam<std::string> {};

// Gapless decoding gives the rendered length to the sample; one MP3 frame (1152 samples, 26 ms) is the
// tolerance, should a decoder ignore the encoder's delay and padding information.
TEST_P(EverySound, DecodesToTheLengthOfItsRecipe) {
    const std::string path = GetParam();
    const std::string stem = path.substr(path.rfind('/') + 1, path.rfind('.') - path.rfind('/') - 1);
    const auto decoded = decode(AssetRoot::path(path));
    ASSERT_EQ(decoded.rate, 44100) << path;
    ASSERT_GT(decoded.frames(), 0U) << path;
    EXPECT_NEAR(decoded.seconds(), recipeLength(stem), 1152.0 / 44100) << path;
    // Not silent, and levelled below full scale.
    const auto loudest = std::max_element(decoded.samples.begin(), decoded.samples.end(),
                                          [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
    EXPECT_GT(std::abs(*loudest), 8000) << path;
    EXPECT_LT(std::abs(*loudest), 32767) << path;
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param.substr(info.param.rfind('/') + 1);
    name = name.substr(0, name.rfind('.'));
    std::replace_if(
        name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(SoundList, EverySound, ::testing::ValuesIn(soundPaths()), testName);

TEST(SoundList, HasThirtySixSoundsAndAMinuteOfMusic) {
    EXPECT_EQ(soundPaths().size(), 36U);
    EXPECT_GE(recipeLength("GameMusic"), 60.0);
}

// The seam of the decoded music: the step from its last sample to its first must look like any other step
// of the track (no larger than the 99.9th percentile of all sample-to-sample steps), and the level of the
// last second must match that of the first (within a factor of three: the loop's first beat is stronger
// than its last), so the loop neither clicks nor fades out nor starts late.
TEST(GameMusic, LoopsWithoutADiscontinuityAtTheSeam) {
    const auto decoded = decode(AssetRoot::path("assets/sounds/music/GameMusic.mp3"));
    ASSERT_EQ(decoded.channels, 2);
    const std::size_t n = decoded.frames();
    ASSERT_GT(n, 44100U * 60);
    // Gapless: exactly the rendered loop, so the seam is where the recipe put it.
    EXPECT_EQ(n, static_cast<std::size_t>(std::llround(recipeLength("GameMusic") * 44100)));
    for (int channel = 0; channel < 2; ++channel) {
        auto at = [&](std::size_t frame) {
            return static_cast<double>(decoded.samples[frame * 2 + static_cast<std::size_t>(channel)]);
        };
        std::vector<double> steps;
        steps.reserve(n);
        for (std::size_t i = 1; i < n; ++i) steps.push_back(std::abs(at(i) - at(i - 1)));
        std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000),
                         steps.end());
        const double p999 = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::abs(at(0) - at(n - 1)), p999) << "channel " << channel;

        constexpr std::size_t kWindow = 44100;
        double before = 0;
        double after = 0;
        for (std::size_t i = 0; i < kWindow; ++i) {
            before += at(n - 1 - i) * at(n - 1 - i);
            after += at(i) * at(i);
        }
        const double ratio = std::sqrt(before / std::max(after, 1.0));
        EXPECT_GT(ratio, 1.0 / 3) << "channel " << channel;
        EXPECT_LT(ratio, 3.0) << "channel " << channel;
    }
}

}  // namespace
