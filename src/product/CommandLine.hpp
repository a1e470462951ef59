// The flags of the soliva executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/RendererBackend.hpp"

namespace product {

struct CommandLine {
    bool headless = false;
    std::optional<std::uint64_t> frames;
    /// The asset root: the folder that holds assets/ and assetsPlatformSpecific/.
    std::optional<std::string> assetsDir;
    std::optional<std::string> dataDir;
    /// The settings file (JSON) with the service ids, keys and addresses.
    std::optional<std::string> settingsFile;
    std::optional<std::string> locale;
    std::optional<std::string> inputFile;
    /// PNG of the last frame, or with screenshotEveryMs the pattern of a numbered series.
    std::optional<std::string> screenshot;
    std::optional<std::uint64_t> screenshotEveryMs;
    bool stats = false;
    /// --renderer NAME: the one back end to draw with (software, gles2, gl); without it the best that starts.
    std::optional<platform::runtime::RendererBackend> renderer;
    bool help = false;
    /// --level KIND:INDEX: a level type of the catalogue ("Daily" stands for "DailyChallenge") and its index.
    std::optional<std::string> levelType;
    std::int32_t levelIndex = 0;
    /// --seed N: the seed of every draw of the level.
    std::optional<std::uint32_t> seed;
    /// --social-fixture FILE (testing only): the social network is played from that JSON file.
    std::optional<std::string> socialFixtureFile;

    /// Throws std::invalid_argument with a message naming the bad flag.
    [[nodiscard]] static CommandLine parse(const std::vector<std::string>& args);
    [[nodiscard]] static std::string usage();
    /// The asset root without --assets: the folder of the executable when it holds assets/, else an installed
    /// share/soliva beside it when that does, else the executable's folder all the same. `executableFolder`
    /// ends in a separator or is empty (then the working folder stands for it).
    [[nodiscard]] static std::string defaultAssetRoot(const std::string& executableFolder);
    /// The file of a series shot at `ms`: the time, four digits at least, before the extension
    /// ("out.png", 500 -> "out-0500.png").
    [[nodiscard]] static std::string seriesFile(const std::string& pattern, std::uint64_t ms);
    /// Throws std::invalid_argument naming --level when the level file's section of the chosen type has no
    /// level of that index; a text that is no level file throws the level file's own error.
    void checkLevelIn(std::string_view levelFileText) const;
};

}  // namespace product
