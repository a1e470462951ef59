// libFuzzer target: cross-promotion manifests from a remote host, parsed into their records and walked; every id
// and name they carry, and the raw bytes split in three, go through the cache's name encoding, whose names must
// stay plain file names within their cap that decode back to what was encoded.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/crosspromo/manifest/CrossPromoManifest.hpp"
#include "services/crosspromo/sync/BaseAssetsSynchronizer.hpp"
#include "services/crosspromo/sync/MobileAssetsSynchronizer.hpp"

namespace {

using services::crosspromo::sync::BaseAssetsSynchronizer;
using services::crosspromo::sync::MobileAssetsSynchronizer;

// Takes uppercase digits only, so an escape such as %2f gives -1 here and traps in checkEncoding.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes the encoded name by hand and compares it with the input, so two different names can't
// share one encoding without a trap.
void checkEncoding(std::string_view name) {
    const std::string encoded = BaseAssetsSynchronizer::encodeName(name);
    std::string decoded;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (plain) {
            decoded += c;
            continue;
        }
        // An escape needs two more characters: in "%4", i + 2 is 2 and equals the size, so it
        // traps before encoded[i + 2] is read.
        if (c != '%' || i + 2 >= encoded.size() || hexValue(encoded[i + 1]) < 0 || hexValue(encoded[i + 2]) < 0)
            __builtin_trap();
        // For %2F this gives 2 * 16 + 15 = 47, the slash.
        decoded += static_cast<char>(hexValue(encoded[i + 1]) * 16 + hexValue(encoded[i + 2]));
        i += 2;
    }
    if (decoded != name) __builtin_trap();
}

void checkFileName(std::string_view configurationId, std::string_view widgetId, std::string_view suffix) {
    checkEncoding(configurationId);
    checkEncoding(widgetId);
    checkEncoding(suffix);
    // The fixed suffix is tried with each pair of ids too, whatever suffix the input brings.
    for (const std::string_view end : {suffix, MobileAssetsSynchronizer::GUI_CONFIG_SUFFIX}) {
        const std::optional<std::string> name = MobileAssetsSynchronizer::cacheFileName(configurationId, widgetId, end);
        // No name is an accepted answer; the rules below bind only a name that is given.
        if (!name) continue;
        if (name->empty() || *name == "." || *name == ".." || name->size() > BaseAssetsSynchronizer::kMaxFileNameBytes)
            __builtin_trap();
        // The explicit length 3 keeps the zero byte in the set; without it the view would end
        // after the backslash.
        if (name->find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto manifest = services::crosspromo::manifest::CrossPromoManifest::fromText(text)) {
        (void)manifest->version();
        for (const auto& configuration : manifest->configurations()) {
            for (const auto& widget : configuration->widgets()) {
                for (const int index : {0, 1, -1}) {
                    const auto assets = widget->getAssets(index);
                    if (!assets) continue;
                    // Assets may be absent for an index, but those returned must carry the index
                    // asked for.
                    if (assets->texturesSetIndex() != index) __builtin_trap();
                    checkFileName(configuration->id(), widget->id(), assets->guiConfigName());
                    for (const auto& image : assets->images()) {
                        checkFileName(configuration->id(), widget->id(), image->name());
                        checkEncoding(image->fileName());
                    }
                }
                for (const auto& button : widget->menuButtons()) checkEncoding(button.buttonName());
            }
        }
    }
    // Runs even when the text is no manifest. The last piece takes the remainder: 8 bytes split
    // into 2, 2 and 4, and below 3 bytes the first two pieces are empty.
    const std::size_t third = size / 3;
    checkFileName(text.substr(0, third), text.substr(third, third), text.substr(2 * third));
    return 0;
}
