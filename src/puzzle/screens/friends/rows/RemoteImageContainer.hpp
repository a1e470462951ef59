// A box that shows a picture downloaded by URL, with a turning spinner while it waits.
#pragma once

#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/events/Subscription.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace core::assets::fileManager {
class IResource;
}
namespace core::assets::textureManager {
class ITextureManager;
}
namespace platform::display {
class Image;
}
namespace puzzle::locator {
class CommonManagers;
class GameServices;
}  // namespace puzzle::locator

namespace puzzle::screens::friends::rows {

/// Owns its spinner and picture images (its children) and the download it listens to; the texture it shows stays
/// registered in the texture manager under the URL, never released by the box. The locator must outlive it; the
/// spinner's tween holds it weakly, and after destroy() nothing of it runs.
class RemoteImageContainer : public platform::display::Sprite {
public:
    static constexpr std::string_view SPINNER = "icon_flightCount_empty";
    /// Half a turn per this many seconds, without end.
    static constexpr double SPIN_SECONDS = 0.8;
    /// A side of 0 or less becomes this.
    static constexpr double DEFAULT_SIDE = 50;

    RemoteImageContainer(const locator::CommonManagers& managers, double width, double height);
    ~RemoteImageContainer() override;

    /// Shows the picture of `url`: at once when the texture manager holds it, else after its download, the
    /// spinner turning meanwhile. A download started before is no longer listened to.
    void load(const std::string& url);
    /// Idle: spinner stopped and hidden, picture removed, the download under way ignored.
    void stopLoad();
    /// The spinner again, and the remembered URL loaded.
    void startLoad();
    /// Stops everything and leaves the parent; inert afterwards.
    void destroy();
    void dispose() override;

    [[nodiscard]] double boxWidth() const { return width_; }
    [[nodiscard]] double boxHeight() const { return height_; }
    /// Change the box and fit the current picture again (the box's own scale stays).
    void setBoxWidth(double value);
    void setBoxHeight(double value);

    [[nodiscard]] const std::string& url() const { return url_; }
    /// The spinner image (null when the atlas lacks it) and the picture shown, or null.
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& spinner() const { return spinner_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& picture() const { return picture_; }
    /// Whether a download is listened to.
    [[nodiscard]] bool loading() const { return static_cast<bool>(resource_); }
    [[nodiscard]] bool spinning() const;

private:
    void spin();
    void stopSpin();
    void onComplete();
    void onError();
    void dropResource();
    void makePicture();
    void fit();

    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<core::assets::textureManager::ITextureManager> textures_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    double width_;
    double height_;
    std::string url_;
    std::shared_ptr<core::assets::fileManager::IResource> resource_;
    platform::events::Subscription completeListener_;
    platform::events::Subscription errorListener_;
    std::shared_ptr<platform::display::Image> picture_;
    std::shared_ptr<platform::display::Image> spinner_;
    platform::tween::TweenHandle spin_;
    bool destroyed_ = false;
};

}  // namespace puzzle::screens::friends::rows
