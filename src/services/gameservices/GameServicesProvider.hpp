// The game-services provider until the game-services client is built: unsupported, never signed in.
#pragma once

#include "services/gameservices/IGameServicesProvider.hpp"

namespace services::gameservices {

class GameServicesProvider final : public IGameServicesProvider {
public:
    void initialize(platform::native::NativeStage* stage) override { stage_ = stage; }
    [[nodiscard]] bool isSupported() const override { return false; }
    [[nodiscard]] bool isSignedIn() const override { return false; }
    /// The stage given to initialize(); borrowed.
    [[nodiscard]] platform::native::NativeStage* stage() const { return stage_; }

private:
    platform::native::NativeStage* stage_ = nullptr;
};

}  // namespace services::gameservices
