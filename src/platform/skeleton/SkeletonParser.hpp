// Reads our skeleton description (JSON, see docs/skeleton-format.md) into SkeletonData.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/skeleton/SkeletonData.hpp"

namespace platform::skeleton {

/// The parsed data (shared by every armature built from it), or null with a message saying what and where.
struct SkeletonParseResult {
    std::shared_ptr<const SkeletonData> data;
    std::string error;
    explicit operator bool() const { return data != nullptr; }
};

class SkeletonParser {
public:
    /// Parses JSON text; text that is not JSON is an error like any other.
    [[nodiscard]] static SkeletonParseResult parse(std::string_view text);
    /// Reads a description that was parsed as JSON already.
    [[nodiscard]] static SkeletonParseResult fromJson(const nlohmann::json& description);
    /// "#RRGGBB" to 0xRRGGBB; nothing for any other text.
    [[nodiscard]] static std::optional<std::uint32_t> parseColor(std::string_view text);
};

}  // namespace platform::skeleton
