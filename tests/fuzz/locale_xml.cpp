// libFuzzer target: the locale file reader (text table and fallback table) over hostile bytes.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <span>

#include "core/localization/LocaleFiles.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using core::localization::LocaleFiles;
    const auto doc = LocaleFiles::parse(std::span(data, size));
    if (!doc) return 0;
    std::size_t total = 0;
    for (const auto& entry : LocaleFiles::texts(*doc)) {
        total += entry.key.size() + entry.text.size();
        if (!entry.text.empty() && (entry.text.front() == ' ' || entry.text.back() == ' ')) __builtin_trap();
    }
    for (const auto& [prefix, locale] : LocaleFiles::fallbacks(*doc)) total += prefix.size() + locale.size();
    if (total > 4 * size + 64) __builtin_trap();  // nothing is read that the bytes do not hold
    return 0;
}
