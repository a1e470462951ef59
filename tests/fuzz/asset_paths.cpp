// libFuzzer target: a location that resolves must name a place inside the asset root, whatever its form.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/files/LocalFiles.hpp"

// Takes the input bytes as one location, resolves it against a single temporary root and judges
// the result by its path text alone; a refused location passes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path root = fs::temp_directory_path() / "soliva-fuzz-root";
    // Static, so the folders are made once per process, not per input.
    static const bool made = fs::create_directories(root / "assets") || true;
    (void)made;
    const std::string_view location(reinterpret_cast<const char*>(data), size);
    const auto resolved = platform::files::resolveInsideRoots({root}, location);
    if (!resolved) return 0;
    const fs::path normal = resolved->lexically_normal();
    const fs::path relative = normal.lexically_relative(root.lexically_normal());
    // Empty means no relative form exists; root/../x normalizes to a sibling of root and gives
    // "../x".
    if (relative.empty() || *relative.begin() == "..") __builtin_trap();
    for (const auto& part : relative)
        if (part == "..") __builtin_trap();
    return 0;
}
