// The skeleton description: its contract is a result with a message, so any exception is a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/skeleton/SkeletonParser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result =
        platform::skeleton::SkeletonParser::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)result;
    return 0;
}
