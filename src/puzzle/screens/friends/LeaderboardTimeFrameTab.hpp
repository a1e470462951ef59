// One time-frame tab of the stage leaderboard ("all" or "week"): a highlight, a touch area, the tab movie and
// its label; the two tabs face each other.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/events/Subscription.hpp"

namespace core::ui::text {
class VelTextField;
}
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

/// Owns its parts (its children) until destroy(); the locator is read only while it is built. A tap anywhere on
/// the tab calls the callback with the key; nothing is called after destroy().
class LeaderboardTimeFrameTab : public platform::display::Sprite {
public:
    using SelectCallBack = std::function<void(const std::string&)>;

    static constexpr std::string_view LIBRARY = "dbPopups";
    static constexpr std::string_view MOVIE = "popup_lb_leaderboard_tab";
    static constexpr std::string_view HIGHLIGHT = "popup_lb_leaderboard_tab_highlight";
    static constexpr double LABEL_FONT_SIZE = 40;

    /// Index 0 ("facebook_all_time") mirrors the movie, index 1 ("facebook_weekly") the highlight. Built
    /// un-highlighted.
    LeaderboardTimeFrameTab(const locator::CommonManagers& managers, std::string key, int index,
                            SelectCallBack selectCallBack);
    ~LeaderboardTimeFrameTab() override;

    /// The image shows or hides; un-highlighted, the tab goes to the top of its parent's drawing order.
    void highlight(bool value);
    void appear();
    void disappear();
    void destroy();

    /// The highlight's tint.
    void setColor(std::uint32_t value);
    /// The label's colour.
    void setTextColor(std::uint32_t value);

    [[nodiscard]] const std::string& key() const { return key_; }
    [[nodiscard]] int index() const { return index_; }
    [[nodiscard]] bool isHighlighted() const { return highlighted_; }
    [[nodiscard]] std::uint32_t color() const { return color_; }
    [[nodiscard]] std::uint32_t textColor() const { return textColor_; }
    /// Null when the atlas or library lacks them.
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& highlightImage() const { return highlight_; }
    [[nodiscard]] const std::shared_ptr<platform::skeleton::Armature>& movie() const { return movie_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Quad>& touchArea() const { return touchArea_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& label() const { return label_; }

private:
    void onTouch(platform::display::TouchEvent& event);

    std::string key_;
    int index_;
    SelectCallBack selectCallBack_;
    bool highlighted_ = false;
    bool destroyed_ = false;
    std::uint32_t color_ = 0xFFFFFF;
    std::uint32_t textColor_ = 0xFFFFFF;
    std::shared_ptr<platform::display::Image> highlight_;
    std::shared_ptr<platform::display::Quad> touchArea_;
    std::shared_ptr<platform::skeleton::Armature> movie_;
    std::shared_ptr<core::ui::text::VelTextField> label_;
    platform::events::Subscription touchListener_;
};

}  // namespace puzzle::screens::friends
