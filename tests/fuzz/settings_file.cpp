// libFuzzer target: the settings file reader over hostile bytes. Its contract is a SettingsError for a file it
// refuses; any other exception is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "product/Settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto settings = product::Settings::parse(text, "fuzz.json");
        std::size_t total = 0;
        for (const auto key : product::Settings::keys()) {
            const auto& value = settings.value(key);
            if (value && value->empty()) __builtin_trap();  // an empty text counts as absent
            if (value) total += value->size();
        }
        if (total > size) __builtin_trap();  // nothing is read that the bytes do not hold
    } catch (const product::SettingsError&) {
    }
    return 0;
}
