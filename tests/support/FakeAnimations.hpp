// An animation manager for tests: armatures built from the libraries added to its factory, all on one clock
// that the test advances; it keeps every armature it made weakly.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/animation/IDragonBonesManager.hpp"
#include "platform/skeleton/ArmatureFactory.hpp"
#include "platform/skeleton/WorldClock.hpp"

namespace support_test {

// Builds armatures by name from its own factory and puts each on one clock. A test fills the
// factory first, asks getMovie for armatures, then advances the clock itself; pausing, resuming
// and library loading have no effect here.
class FakeAnimations : public core::animation::IDragonBonesManager {
public:
    platform::skeleton::ArmatureFactory factory;
    platform::skeleton::WorldClock clock;
    // Weak, so the list doesn't prolong an armature's life; lock an entry and check it before use.
    std::vector<std::weak_ptr<platform::skeleton::Armature>> made;

    void initialize() override {}
    // Empties the clock only; the factory and the list of made armatures stay as they were.
    void destroy() override { clock.clear(); }
    [[nodiscard]] std::shared_ptr<core::assets::fileManager::IResource> createLibraryFromUrls(
        const std::string&, const std::string&, const std::string&, const std::string&) override {
        return nullptr;
    }
    void removeLibrary(std::string_view) override {}
    [[nodiscard]] std::string createAnimation(const std::string&, std::shared_ptr<platform::display::Texture>,
                                              const std::string&, const nlohmann::json&,
                                              const nlohmann::json&) override {
        return "not supported";
    }
    [[nodiscard]] std::shared_ptr<platform::skeleton::Armature> getMovie(std::string_view libraryId,
                                                                         std::string_view movieId) override {
        auto built = factory.buildArmature(movieId, libraryId);
        // A failed build returns null before the clock or the list is touched, so made holds
        // successful builds only.
        if (!built) return nullptr;
        clock.add(built.armature);
        made.push_back(built.armature);
        return built.armature;
    }
    void pause() override {}
    void resume() override {}
    void clearClock() override {}
};

}  // namespace support_test
