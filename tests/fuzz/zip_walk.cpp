// libFuzzer target: the zip walk over hostile archives (small caps, so that inflation bombs stay quick).
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/assets/fileManager/ZipReader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using core::assets::fileManager::ZipReader;
    ZipReader::Limits limits;
    limits.maxEntryBytes = 1 << 20;
    limits.maxTotalBytes = 4 << 20;
    limits.maxEntries = 4096;
    const auto result = ZipReader::read(std::span(data, size), "cache/", limits);
    std::size_t total = 0;
    for (const auto& [key, bytes] : result.entries) {
        if (bytes.size() > limits.maxEntryBytes) __builtin_trap();
        if (key.find("..") != std::string::npos && !ZipReader::isSafeEntryName(key.substr(6))) __builtin_trap();
        total += bytes.size();
    }
    if (total > limits.maxTotalBytes) __builtin_trap();
    if (!result && !result.entries.empty()) __builtin_trap();  // an error never comes with a partial result
    return 0;
}
