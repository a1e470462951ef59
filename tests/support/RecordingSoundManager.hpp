// A sound manager that plays nothing and records the ids it was asked to play, in order.
#pragma once

#include <string>
#include <vector>

#include "support/SilentSoundManager.hpp"

namespace testing_support {

class RecordingSoundManager : public SilentSoundManager {
public:
    std::vector<std::string> played;

    std::shared_ptr<core::sounds::ISoundClipChannel> playSound(std::string_view name, double, double, std::int32_t,
                                                               double, Callback, Callback) override {
        played.emplace_back(name);
        return nullptr;
    }
};

}  // namespace testing_support
