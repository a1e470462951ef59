// The game-services provider: sign-in, achievements and leaderboards; served by the game-services module.
#pragma once

#include <string_view>

namespace platform::native {
class NativeStage;
}

namespace services::gameservices {

/// Shared by the module with whoever asks the context for it.
class IGameServicesProvider {
public:
    static constexpr std::string_view kQualifiedName = "core.gameservice::IGameServicesProvider";
    virtual ~IGameServicesProvider() = default;
    /// Takes the native stage (null without one).
    virtual void initialize(platform::native::NativeStage* stage) = 0;
    /// Whether this device offers game services.
    [[nodiscard]] virtual bool isSupported() const = 0;
    [[nodiscard]] virtual bool isSignedIn() const = 0;
};

}  // namespace services::gameservices
