// libFuzzer target: the AMF 3 decoder over hostile bytes. It must not throw or crash, a refusal says why, and
// whatever it reads must encode and read back to the same bytes.
#include "platform/amf/Amf3.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::amf;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Decoded decoded = decodeAll(bytes);
    if (!decoded.ok && decoded.errorText.empty()) __builtin_trap();
    const Decoded first = decodeFirst(bytes);
    if (first.ok != !decoded.values.empty()) __builtin_trap();
    if (first.ok && encode(first.values.front()) != encode(decoded.values.front())) __builtin_trap();

    // A re-encoding may be longer than the input (references are written canonically), so it is read unbounded.
    DecodeLimits roomy;
    roomy.maxBytes = std::size_t{64} << 20;
    for (const Value& value : decoded.values) {
        const std::string encoded = encode(value);
        const Decoded again = decodeAll(encoded, roomy);
        if (!again.ok || again.values.size() != 1) __builtin_trap();
        if (encode(again.values.front()) != encoded) __builtin_trap();
    }
    return 0;
}
