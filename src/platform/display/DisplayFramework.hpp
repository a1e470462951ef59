// The GPU display framework's instance: its stage, its root sprite, the viewport and the frame loop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Rectangle.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/EventDispatcher.hpp"
#include "platform/runtime/NativeDisplayObject.hpp"

namespace platform::runtime {
class NativeStage;
class Runtime;
}  // namespace platform::runtime

namespace platform::display {

/// Created over the native stage. The root sprite appears on a later loop turn, as when a GPU surface
/// becomes ready; then the framework sends "rootCreated" (a runtime event) and waits for start().
/// The framework owns its stage and root; the root stays alive while anyone holds it.
class DisplayFramework : public platform::runtime::EventDispatcher {
public:
    static constexpr std::string_view ROOT_CREATED = "rootCreated";

    struct Settings {
        Rectangle viewport;
        std::string renderMode = "auto";
        /// GPU profiles in order of preference; the first the device supports is taken.
        std::vector<std::string> profiles{"baselineExtended", "baseline"};
    };

    DisplayFramework(platform::runtime::NativeStage& nativeStage, Settings settings);
    ~DisplayFramework() override;
    DisplayFramework(const DisplayFramework&) = delete;
    DisplayFramework& operator=(const DisplayFramework&) = delete;

    // Class-wide switches, set before a framework is made.
    static bool multitouchEnabled;
    static bool handleLostContext;

    int antiAliasing = 0;

    /// Null until "rootCreated".
    [[nodiscard]] const std::shared_ptr<Sprite>& root() const { return root_; }
    [[nodiscard]] Stage& stage() { return *stage_; }
    [[nodiscard]] const Stage& stage() const { return *stage_; }
    [[nodiscard]] const Rectangle& viewport() const { return settings_.viewport; }
    void setViewport(const Rectangle& viewport) { settings_.viewport = viewport; }
    [[nodiscard]] const std::string& profile() const { return profile_; }

    /// Begins rendering and sending "enterFrame" to the display tree.
    void start();
    void stop();
    [[nodiscard]] bool started() const { return started_; }
    /// Releases the tree and stops listening to the native stage; the framework is inert afterwards.
    void dispose();

private:
    void createRoot();
    void onNativeEnterFrame();

    std::weak_ptr<platform::runtime::NativeStage> nativeStage_;
    Settings settings_;
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<Sprite> root_;
    std::string profile_;
    bool started_ = false;
    bool disposed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::display
