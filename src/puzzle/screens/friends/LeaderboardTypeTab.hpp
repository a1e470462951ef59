// One mode tab of the stage leaderboard: the mode's movie over a tinted highlight, with a touch area over both.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/events/Subscription.hpp"

namespace platform::display {
class Image;
class Quad;
class TouchEvent;
}  // namespace platform::display
namespace platform::skeleton {
class Armature;
}
namespace puzzle::locator {
class CommonManagers;
}

namespace puzzle::screens::friends {

/// Owns its highlight, movie and touch area (its children) until destroy(); the locator is read only while it
/// is built. A tap calls the callback with the movie key; nothing is called after destroy().
class LeaderboardTypeTab : public platform::display::Sprite {
public:
    using SelectCallBack = std::function<void(const std::string&)>;

    static constexpr std::string_view LIBRARY = "dbPopups";
    static constexpr double TOUCH_WIDTH = 228;
    static constexpr double TOUCH_HEIGHT = 150;

    /// Built un-highlighted, the movie playing "normal".
    LeaderboardTypeTab(const locator::CommonManagers& managers, std::string key, int index, std::uint32_t color,
                       SelectCallBack selectCallBack);
    ~LeaderboardTypeTab() override;

    /// On: the image shows and the movie, hidden, plays "highlight" and shows again when it completes; off: the
    /// image hides and the movie plays "normal".
    void highlight(bool value);
    void appear();
    void disappear();
    void destroy();

    [[nodiscard]] const std::string& key() const { return key_; }
    [[nodiscard]] int index() const { return index_; }
    [[nodiscard]] std::uint32_t color() const { return color_; }
    [[nodiscard]] bool isHighlighted() const { return highlighted_; }
    /// Null when the atlas or library lacks them.
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& highlightImage() const { return highlight_; }
    [[nodiscard]] const std::shared_ptr<platform::skeleton::Armature>& movie() const { return movie_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Quad>& touchArea() const { return touchArea_; }

private:
    void onTouch(platform::display::TouchEvent& event);
    void play(std::string_view animation);

    std::string key_;
    int index_;
    std::uint32_t color_;
    SelectCallBack selectCallBack_;
    bool highlighted_ = false;
    bool destroyed_ = false;
    std::shared_ptr<platform::display::Image> highlight_;
    std::shared_ptr<platform::skeleton::Armature> movie_;
    std::shared_ptr<platform::display::Quad> touchArea_;
    platform::events::Subscription touchListener_;
    platform::events::Subscription completeListener_;
};

}  // namespace puzzle::screens::friends
