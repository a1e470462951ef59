// The base of the pause and options popups: a tint over the scrim, the frame with its header, pages built once and
// switched by their fades, the closing through the main page, and the back key by page.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/events/SubscriptionSet.hpp"
#include "puzzle/screens/GamePopup.hpp"
#include "puzzle/screens/IBackKeyHandler.hpp"
#include "puzzle/screens/ScrimOverlay.hpp"
#include "puzzle/screens/options/IOptionsPopupContent.hpp"

namespace platform::display {
class Image;
}
namespace puzzle::locator {
class CommonManagers;
}
namespace puzzle::widgets {
class PopupBacking;
}

namespace puzzle::screens::options {

/// Owns its overlay, frame and pages (through its layers) until destroy() or dispose(), after which no page, fade
/// or listener of it runs. The locator must outlive it.
///
/// From the moment it starts to close (a confirmed choice, RESUME, the back key on the main page, or its
/// disappear()) and while a switch between pages runs (until the new page takes touches), neither a page's signal
/// nor the back key does anything: a close always reaches "popupDisappearComplete".
class SwitchingPopup : public GamePopup, public IBackKeyHandler {
public:
    static constexpr std::string_view FRAME_LIBRARY = "dbPopups";
    static constexpr std::string_view HEADER_MOVIE = "popup_pause_header";
    static constexpr std::uint32_t OVERLAY_COLOR = ScrimOverlay::COLOR;
    static constexpr double OVERLAY_ALPHA = 0.65;
    static constexpr double OVERLAY_FADE = 0.2;
    static constexpr double OVERLAY_FADE_DELAY = 0.3;
    /// Sent on the bus, without data, each time the credits are chosen: achievement trackers count it.
    static constexpr std::string_view ON_OPEN_CREDITS = "onOpenCredits";
    static constexpr std::string_view CREDITS_PAGE_VIEW = "pageCredits";

    SwitchingPopup(core::IApplicationContext* context, const locator::CommonManagers& managers);
    ~SwitchingPopup() override;

    /// The base's appear (sound, scrim, frame), then the main page shown.
    void appear() override;
    /// Closes: the main page fades out and then the base's disappear runs; the overlay fades out in 0.2 s after
    /// 0.3 s.
    void disappear() override;
    /// The base's resize, then the overlay as large as the scrim.
    void resizeStageHandler() override;
    void destroy() override;
    void dispose() override;
    /// returnToPreviousState(); the key is always used.
    bool onBackKey() override;
    /// The back key, by page, without a click; obeyed whether or not the page takes touches.
    virtual void returnToPreviousState() = 0;

    [[nodiscard]] const std::shared_ptr<IOptionsPopupContent>& currentContent() const { return currentContent_; }
    [[nodiscard]] bool isClosing() const { return closing_; }
    [[nodiscard]] bool isSwitching() const { return switching_; }
    /// Null when the atlas has no "whiteSquare32".
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& scrimOverlay() const {
        return scrimOverlay_.image();
    }
    [[nodiscard]] const std::shared_ptr<widgets::PopupBacking>& backing() const { return backing_; }

protected:
    using Signal = std::pair<std::string_view, std::function<void()>>;

    /// The overlay over the scrim and the frame of that movie with its header in the container.
    void buildFrame(std::string_view backingMovie);
    /// Initializes the page against the frame, listens on it for its signals and adds it above the frame.
    void addContent(const std::shared_ptr<IOptionsPopupContent>& content, std::vector<Signal> signals);
    /// The current page fades out, then `to` fades in and becomes the page at once; false, with nothing done,
    /// while the popup refuses (closing, switching).
    bool switchTo(const std::shared_ptr<IOptionsPopupContent>& to);
    /// To the credits: the switch, the page view "pageCredits" and "onOpenCredits" on the bus.
    void openCredits(const std::shared_ptr<IOptionsPopupContent>& credits);
    void setCurrentState(const std::shared_ptr<IOptionsPopupContent>& content) { currentContent_ = content; }
    /// Whether a page's signal or the back key may act now.
    [[nodiscard]] bool accepts() const { return !closing_ && !switching_ && !released_; }
    /// From now on no signal or back key acts and no switch completes.
    void beginClosing() { closing_ = true; }

    const locator::CommonManagers& managers_;
    std::shared_ptr<widgets::PopupBacking> backing_;
    std::shared_ptr<IOptionsPopupContent> mainContent_;
    std::shared_ptr<IOptionsPopupContent> currentContent_;

private:
    void releaseContents();

    ScrimOverlay scrimOverlay_;
    std::vector<std::shared_ptr<IOptionsPopupContent>> contents_;
    platform::events::SubscriptionSet contentListeners_;
    bool closing_ = false;
    bool switching_ = false;
};

}  // namespace puzzle::screens::options
