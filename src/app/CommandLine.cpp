/*
 * Turns the arguments into a CommandLine and refuses what it cannot use by throwing
 * std::invalid_argument. parse() walks the list once, and a flag that takes a value consumes the
 * next argument through a local helper. A repeated flag overwrites its earlier value, and --help
 * does not end the walk, so a bad flag after it still throws.
 */
#include "app/CommandLine.hpp"

#include <charconv>
#include <stdexcept>

namespace app {

namespace {

bool isLocaleText(const std::string& text) {
    // "xx" or "xx-YY" (also "xx_YY"), letters only.
    auto letters = [&](std::size_t from, std::size_t n) {
        for (std::size_t i = from; i < from + n; ++i) {
            const char c = text[i];
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
        }
        return true;
    };
    // The size is tested before the letters, so no index runs past the end. "en-US" has 5
    // characters: letters at 0 and 1, the dash at 2, letters at 3 and 4.
    if (text.size() == 2) return letters(0, 2);
    return text.size() == 5 && letters(0, 2) && (text[2] == '-' || text[2] == '_') && letters(3, 2);
}

}  // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine cl;
    // Starts at 0, so the caller leaves out the program name, which would throw as an unknown
    // flag.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Moves i on to the value, so the loop does not read it as a flag; "--data-dir --headless"
        // therefore stores "--headless" as the folder.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(flag + " needs a value");
            return args[++i];
        };
        if (flag == "--headless") {
            cl.headless = true;
        } else if (flag == "--frames") {
            const std::string& text = value();
            std::uint64_t n = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            // "30x" parses as 30 but leaves end at the x, and a number too large for 64 bits sets
            // ec; both are refused.
            if (ec != std::errc() || end != text.data() + text.size())
                throw std::invalid_argument("--frames needs a whole number, not \"" + text + "\"");
            cl.frames = n;
        } else if (flag == "--data-dir") {
            cl.dataDir = value();
            if (cl.dataDir->empty()) throw std::invalid_argument("--data-dir needs a folder");
        } else if (flag == "--locale") {
            cl.locale = value();
            if (!isLocaleText(*cl.locale))
                throw std::invalid_argument("--locale needs a language like en-US, not \"" + *cl.locale + "\"");
        } else if (flag == "--input") {
            cl.inputFile = value();
        } else if (flag == "--help" || flag == "-h") {
            cl.help = true;
        } else {
            throw std::invalid_argument("unknown flag " + flag);
        }
    }
    return cl;
}

std::string CommandLine::usage() {
    return "usage: soliva [--headless] [--frames N] [--data-dir DIR] [--locale xx-YY] [--input FILE]\n"
           "  --headless       no window: manual clock, one frame every 1/60 s\n"
           "  --frames N       stop after N frames (headless runs stop after 600 unless told)\n"
           "  --data-dir DIR   where the save store lives (default: the user's preferences folder)\n"
           "  --locale xx-YY   override the system language\n"
           "  --input FILE     timed touches and keys, e.g. \"500 down 240 400\", \"900 key back\"\n";
}

}  // namespace app
