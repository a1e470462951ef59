// The armature factory's texture-atlas JSON over a real texture: its contract is a result with a message, so
// any exception is a fault. Bytes that are not JSON never reach it.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "FuzzTexture.hpp"
#include "platform/skeleton/ArmatureFactory.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const nlohmann::json description = nlohmann::json::parse(data, data + size, nullptr, false);
    if (description.is_discarded()) return 0;
    const auto result = platform::skeleton::ArmatureFactory::parseTextureAtlas(fuzz::FuzzTexture::get(), description);
    if (result) {
        for (const auto& name : result.atlas->getNames()) (void)result.atlas->getTexture(name);
    }
    return 0;
}
