/*
 * Turns the program's arguments into a CommandLine value, and any bad argument into a
 * std::invalid_argument whose message can be shown as it stands. Parsing walks the list once and
 * hands texts with a format of their own to the helpers of the unnamed namespace, which return or
 * store a value only after the whole text has passed. It touches no file: whether a chosen level
 * exists is settled later by checkLevelIn, once the caller has the level file's text. The
 * remaining functions work from their arguments alone, except that defaultAssetRoot looks at the
 * disk.
 */
#include "product/CommandLine.hpp"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "puzzle/constants/LevelTypes.hpp"
#include "puzzle/data/LevelFile.hpp"

namespace product {

namespace {

// Checks the form only, not whether the language exists: "en", "en-US" and "EN_us" pass, "eng" and
// "en-U" do not. The text is kept as typed, so later users meet both separators and either case.
bool isLocaleText(const std::string& text) {
    // "xx" or "xx-YY" (also "xx_YY"), letters only.
    auto letters = [&](std::size_t from, std::size_t n) {
        // Reads text[i] unchecked, so the callers below test the size first and rely on && to stop
        // before a short text is indexed.
        for (std::size_t i = from; i < from + n; ++i) {
            const char c = text[i];
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
        }
        return true;
    };
    if (text.size() == 2) return letters(0, 2);
    return text.size() == 5 && letters(0, 2) && (text[2] == '-' || text[2] == '_') && letters(3, 2);
}

std::uint64_t wholeNumber(const std::string& flag, const std::string& text) {
    std::uint64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Both tests are needed: ec reports an empty text, a leading sign or a number beyond 64 bits,
    // while end catches a tail, as in "12x", where from_chars succeeds with 12 and stops at the x.
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(flag + " needs a whole number, not \"" + text + "\"");
    return n;
}

/// "Stage:0", "Tutorial:2", "DailyChallenge:3" (or "Daily:3"): the type and a decimal index.
void levelChoice(const std::string& text, CommandLine& cl) {
    // Built before any check because three different failures below throw this same message.
    const std::string bad =
        "--level needs KIND:INDEX with KIND Stage, Tutorial or DailyChallenge (Daily) and "
        "INDEX a whole number, not \"" +
        text + "\"";
    // The first colon splits the text, so "Stage:1:2" gives the index "1:2", which is refused
    // because the number ends at the second colon.
    const auto colon = text.find(':');
    if (colon == std::string::npos) throw std::invalid_argument(bad);
    std::string kind = text.substr(0, colon);
    const std::string index = text.substr(colon + 1);
    // The short name is replaced before the comparison, so levelType holds one of three names and
    // checkLevelIn needs no case for "Daily".
    if (kind == "Daily") kind = std::string(puzzle::constants::LevelTypes::DAILY_CHALLENGE);
    if (kind != puzzle::constants::LevelTypes::STAGE && kind != puzzle::constants::LevelTypes::TUTORIAL &&
        kind != puzzle::constants::LevelTypes::DAILY_CHALLENGE)
        throw std::invalid_argument(bad);
    std::int32_t n = 0;
    const auto [end, ec] = std::from_chars(index.data(), index.data() + index.size(), n);
    // A signed from_chars accepts a minus, and "-0" would even come out as a valid 0, so the sign
    // is refused by hand. The empty test stands first because front() must not be called on an
    // empty string.
    if (index.empty() || index.front() == '-' || ec != std::errc() || end != index.data() + index.size())
        throw std::invalid_argument(bad);
    // Written only after both halves have passed, so the type and the index are set together or
    // not at all.
    cl.levelType = kind;
    cl.levelIndex = n;
}

std::uint32_t seedValue(const std::string& text) {
    std::uint32_t n = 0;
    // Parsing straight into 32 bits lets from_chars report the upper limit: 4294967295 passes,
    // 4294967296 comes back as out of range.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || text.front() == '-' || ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("--seed needs a whole number from 0 to 4294967295, not \"" + text + "\"");
    return n;
}

}  // namespace

// A flag given twice keeps its last value. --help does not end the loop, so a bad flag after it
// still throws.
CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Takes the next argument and moves i onto it, so the loop does not read it again as a
        // flag. Whatever stands there is taken: "--settings --stats" names a file called
        // "--stats". The flag reference was bound before the move and still names the flag in the
        // message.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(flag + " needs a value");
            return args[++i];
        };
        if (flag == "--headless") {
            cl.headless = true;
        } else if (flag == "--frames") {
            cl.frames = wholeNumber(flag, value());
        } else if (flag == "--assets") {
            cl.assetsDir = value();
            // An empty argument can reach this point, for example from an unset shell variable in
            // quotes, and is refused here rather than kept as a path.
            if (cl.assetsDir->empty()) throw std::invalid_argument("--assets needs a folder");
        } else if (flag == "--data-dir") {
            cl.dataDir = value();
            if (cl.dataDir->empty()) throw std::invalid_argument("--data-dir needs a folder");
        } else if (flag == "--settings") {
            cl.settingsFile = value();
            if (cl.settingsFile->empty()) throw std::invalid_argument("--settings needs a file");
        } else if (flag == "--locale") {
            cl.locale = value();
            if (!isLocaleText(*cl.locale))
                throw std::invalid_argument("--locale needs a language like en-US, not \"" + *cl.locale + "\"");
        } else if (flag == "--input") {
            cl.inputFile = value();
        } else if (flag == "--screenshot") {
            cl.screenshot = value();
            if (cl.screenshot->empty()) throw std::invalid_argument("--screenshot needs a file");
        } else if (flag == "--screenshot-every") {
            cl.screenshotEveryMs = wholeNumber(flag, value());
            if (*cl.screenshotEveryMs == 0) throw std::invalid_argument("--screenshot-every needs at least 1 ms");
        } else if (flag == "--level") {
            levelChoice(value(), cl);
        } else if (flag == "--seed") {
            cl.seed = seedValue(value());
        } else if (flag == "--social-fixture") {
            cl.socialFixtureFile = value();
            if (cl.socialFixtureFile->empty()) throw std::invalid_argument("--social-fixture needs a file");
        } else if (flag == "--stats") {
            cl.stats = true;
        } else if (flag == "--renderer") {
            const std::string& name = value();
            cl.renderer = platform::runtime::backendFromFlag(name);
            // An unknown name leaves renderer empty, which would otherwise read as if no
            // --renderer had been given.
            if (!cl.renderer)
                throw std::invalid_argument("--renderer needs software, gles2 or gl, not \"" + name + "\"");
        } else if (flag == "--help" || flag == "-h") {
            cl.help = true;
        } else {
            // There are no positional arguments, so a bare file name ends here too.
            throw std::invalid_argument("unknown flag " + flag);
        }
    }
    // Checked after the loop because the two flags may come in either order.
    if (cl.screenshotEveryMs && !cl.screenshot)
        throw std::invalid_argument("--screenshot-every needs --screenshot FILE for the file names");
    return cl;
}

std::string CommandLine::seriesFile(const std::string& pattern, std::uint64_t ms) {
    char number[32];
    // Four digits are a minimum: 500 gives "-0500" and 12000 gives "-12000". The longest 64-bit
    // number has 20 digits, so with the dash and the closing zero it fits in the 32 bytes.
    std::snprintf(number, sizeof number, "-%04llu", static_cast<unsigned long long>(ms));
    const std::size_t slash = pattern.find_last_of('/');
    const std::size_t dot = pattern.find_last_of('.');
    // The number goes at the end when the file name has no extension: no dot at all, a dot that
    // belongs to a folder ("run.1/out"), or a dot that opens the name ("shots/.png"). Without a
    // slash, npos + 1 wraps to 0, so the last test also covers a plain ".png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        return pattern + number;
    return pattern.substr(0, dot) + number + pattern.substr(dot);
}

void CommandLine::checkLevelIn(std::string_view levelFileText) const {
    // Without --level the text is not even parsed, so a broken level file raises no error here.
    if (!levelType) return;
    const auto file = puzzle::data::LevelFile::parse(levelFileText);
    // These numbers are the order of the sections in the level file. The last case needs no test
    // of its own, since levelChoice lets only three types through.
    const std::size_t section = *levelType == puzzle::constants::LevelTypes::STAGE      ? 0
                                : *levelType == puzzle::constants::LevelTypes::TUTORIAL ? 1
                                                                                        : 2;
    const std::size_t count = file.section(section).size();
    if (static_cast<std::size_t>(levelIndex) < count) return;
    throw std::invalid_argument("--level " + *levelType + ":" + std::to_string(levelIndex) + ": the level file has " +
                                std::to_string(count) + " " + *levelType + " level" + (count == 1 ? "" : "s") +
                                (count == 0 ? "" : " (0 to " + std::to_string(count - 1) + ")"));
}

std::string CommandLine::usage() {
    // Names and limits are repeated here by hand, such as the seed range of seedValue and the
    // renderer names, so a change in parse needs one here as well. Defaults in this text are not
    // filled in by parse, which leaves those members empty.
    return "usage: soliva [--headless] [--frames N] [--assets DIR] [--data-dir DIR] [--settings FILE] [--locale "
           "xx-YY]\n"
           "              [--input FILE] [--screenshot FILE [--screenshot-every MS]] [--stats]\n"
           "              [--level KIND:INDEX] [--seed N] [--renderer software|gles2|gl] [--social-fixture FILE]\n"
           "  --headless       no window: manual clock, one frame every 1/60 s\n"
           "  --frames N       stop after N frames (headless runs stop after 600 unless told)\n"
           "  --assets DIR     the asset root, holding assets/ (default: the one built or installed beside soliva)\n"
           "  --data-dir DIR   where the save store lives (default: the user's preferences folder)\n"
           "  --settings FILE  service ids, keys and addresses (JSON); absent ones leave their service off\n"
           "  --locale xx-YY   override the system language\n"
           "  --input FILE     timed touches and keys, e.g. \"500 down 240 400\", \"900 key back\"\n"
           "  --screenshot FILE        write the last frame as PNG\n"
           "  --screenshot-every MS    with --screenshot: a series, FILE with the time before the extension\n"
           "                           (out.png: out-0000.png, out-0500.png, ...)\n"
           "  --stats          draw the renderer's counters (draw calls, quads, frame ms) over the game\n"
           "  --level KIND:INDEX  open that level at start (Stage:0, Tutorial:2, DailyChallenge:3 or Daily:3)\n"
           "  --seed N         the seed of every draw of the level (0 to 4294967295; default: from the clock)\n"
           "  --renderer NAME  draw with that back end only: software, gles2 (OpenGL ES 2) or gl (OpenGL)\n"
           "                   (default: gles2, else gl, else software)\n"
           "  --social-fixture FILE  testing only: a scripted social network (login, boards) read from JSON\n";
}

std::string CommandLine::defaultAssetRoot(const std::string& executableFolder) {
    namespace fs = std::filesystem;
    const fs::path base = executableFolder.empty() ? fs::path(".") : fs::path(executableFolder);
    // With an error code, is_directory answers false for a folder that is missing or cannot be
    // examined, where the other form could throw.
    std::error_code ec;
    if (fs::is_directory(base / "assets", ec)) return base.string();
    const fs::path installed = base / ".." / "share" / "soliva";
    // The ".." is removed from the text of the path: "/opt/soliva/bin/" leads to
    // "/opt/soliva/share/soliva".
    if (fs::is_directory(installed / "assets", ec)) return installed.lexically_normal().string();
    return base.string();
}

}  // namespace product
