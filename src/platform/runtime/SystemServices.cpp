/*
 * Asks SDL, uname and small system files about the device and turns each answer into plain
 * strings, with an empty or "unknown" text where a source fails. A link takes one path in the SDL,
 * headless and fake services alike: isOpenableLink() judges its form first, and what passes is
 * then opened, written to the trace or recorded. Buffers that SDL allocates are held in
 * unique_ptrs with SDL_free as deleter, so they are released on each return path once their text
 * is copied.
 */
#include "platform/runtime/SystemServices.hpp"

#include <SDL.h>
#include <sys/utsname.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "platform/trace/Trace.hpp"

namespace platform::runtime {

// Goes through the virtual preferredLanguages(), so an override or a fake list decides here too.
std::string ISystemServices::language() const {
    auto langs = preferredLanguages();
    return langs.empty() ? std::string("en") : langs.front();
}

// Works on the text alone, cheapest test first: length, characters, scheme, then what follows the
// colon. A relative link has no colon and is refused.
bool isOpenableLink(std::string_view url) {
    if (url.size() > 8192) return false;
    // Unsigned, because a plain char may be negative: bytes from 0x80 up would then compare below
    // 0x21 and be refused.
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7F) return false;  // no blanks or control characters
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme;
    // Schemes are case-insensitive, so "HTTPS" has to match too.
    for (char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme == "market") return colon + 1 < url.size();
    if (scheme != "http" && scheme != "https") return false;
    return url.substr(colon + 1).starts_with("//") && url.size() > colon + 3;
}

SdlSystemServices::SdlSystemServices(std::string localeOverride, std::string organization, std::string application)
    : override_(std::move(localeOverride)),
      organization_(std::move(organization)),
      application_(std::move(application)) {}

// An override replaces the system's list instead of leading it. When SDL has no list the result is
// empty, which language() turns into "en".
std::vector<std::string> SdlSystemServices::preferredLanguages() const {
    if (!override_.empty()) return {override_};
    std::vector<std::string> out;
    std::unique_ptr<SDL_Locale, decltype(&SDL_free)> locales(SDL_GetPreferredLocales(), &SDL_free);
    if (!locales) return out;
    // SDL ends the array with an entry whose language is null; there is no count to go by.
    for (const SDL_Locale* l = locales.get(); l->language != nullptr; ++l) {
        std::string tag = l->language;
        // The country is optional: "en" with "US" gives "en-US", without one the tag stays "en".
        if (l->country != nullptr && *l->country != '\0') {
            tag += '-';
            tag += l->country;
        }
        out.push_back(std::move(tag));
    }
    return out;
}

bool SdlSystemServices::openURL(std::string_view url) {
    if (!isOpenableLink(url)) return false;
    // SDL wants a terminated C string, which a string_view does not promise, hence the copy.
    return SDL_OpenURL(std::string(url).c_str()) == 0;
}

std::string SdlSystemServices::preferencesFolder() const {
    std::unique_ptr<char, decltype(&SDL_free)> path(SDL_GetPrefPath(organization_.c_str(), application_.c_str()),
                                                    &SDL_free);
    return path ? std::string(path.get()) : std::string();
}

std::string FakeSystemServices::preferencesFolder() const {
    if (prefsFolder.empty()) return {};
    // The error_code overload reports failure without throwing. A folder that already exists is no
    // error.
    std::error_code error;
    std::filesystem::create_directories(prefsFolder, error);
    return error ? std::string() : prefsFolder;
}

std::string FakeSystemServices::defaultTestFolder() {
    std::error_code error;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path(error);
    // Appending the empty part ends the path in a separator, as callers of preferencesFolder()
    // expect. Without a temporary folder the path is relative.
    return ((error ? std::filesystem::path() : tmp) / "soliva-test-prefs" / "").string();
}

namespace {

/// The first line of a small system file, trimmed; "unknown" when it cannot be read or is empty.
std::string firstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return "unknown";
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())) != 0) line.pop_back();
    return line.empty() ? std::string("unknown") : line;
}

// Takes the first "model name" line: "model name : X" with 8 processors gives "X, 8 cores".
// Without such a line, or without the file, the count stands alone.
std::string processorModel() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (in && std::getline(in, line)) {
        if (!line.starts_with("model name")) continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos) break;
        std::string model = line.substr(colon + 1);
        model.erase(0, model.find_first_not_of(' '));
        return model + ", " + std::to_string(SDL_GetCPUCount()) + " cores";
    }
    return std::to_string(SDL_GetCPUCount()) + " cores";
}

}  // namespace

std::vector<DeviceProperty> SdlSystemServices::deviceProperties() const {
    SDL_version linked{};
    SDL_GetVersion(&linked);
    struct utsname names {};
    const bool named = uname(&names) == 0;
    // The fields of `names` hold text only after uname succeeded; otherwise the property gets no
    // value at all.
    auto uts = [named](const char* field) -> std::optional<std::string> {
        return named ? std::optional<std::string>(field) : std::nullopt;
    };
    return {
        {"OS name", SDL_GetPlatform()},
        {"OS version", uts(names.release)},
        {"OS build", uts(names.version)},
        {"SDK version", "SDL " + std::to_string(linked.major) + "." + std::to_string(linked.minor) + "." +
                            std::to_string(linked.patch)},
        {"SDK description", SDL_GetRevision()},
        {"Product model", uts(names.machine)},
        {"Brand", firstLine("/sys/class/dmi/id/board_vendor")},
        {"Product name", firstLine("/sys/class/dmi/id/product_name")},
        {"Product version", firstLine("/sys/class/dmi/id/product_version")},
        {"Board", firstLine("/sys/class/dmi/id/board_name")},
        {"Processor", processorModel()},
        {"Manufacturer", firstLine("/sys/class/dmi/id/sys_vendor")},
    };
}

std::string SdlSystemServices::executableFolder() const {
    std::unique_ptr<char, decltype(&SDL_free)> path(SDL_GetBasePath(), &SDL_free);
    return path ? std::string(path.get()) : std::string();
}

bool HeadlessSystemServices::openURL(std::string_view url) {
    if (!isOpenableLink(url)) return false;
    trace::Trace::write("Link: " + std::string(url));
    return true;
}

}  // namespace platform::runtime
