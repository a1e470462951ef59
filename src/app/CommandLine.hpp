// The flags of the soliva executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    bool headless = false;
    std::optional<std::uint64_t> frames;
    std::optional<std::string> dataDir;
    std::optional<std::string> locale;
    std::optional<std::string> inputFile;
    /// PNG of the last frame, or with screenshotEveryMs the pattern of a numbered series.
    std::optional<std::string> screenshot;
    std::optional<std::uint64_t> screenshotEveryMs;
    bool stats = false;
    bool help = false;

    /// Throws std::invalid_argument with a message naming the bad flag.
    [[nodiscard]] static CommandLine parse(const std::vector<std::string>& args);
    [[nodiscard]] static std::string usage();
    /// The file of a series shot at `ms`: the time, four digits at least, before the extension
    /// ("out.png", 500 -> "out-0500.png").
    [[nodiscard]] static std::string seriesFile(const std::string& pattern, std::uint64_t ms);
};

}  // namespace app
