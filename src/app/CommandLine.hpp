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
    bool help = false;

    /// Throws std::invalid_argument with a message naming the bad flag.
    [[nodiscard]] static CommandLine parse(const std::vector<std::string>& args);
    [[nodiscard]] static std::string usage();
};

}  // namespace app
