// The hint popup about getting stuck: a title, an explanation and "got it". Registered; the game never opens it.
#pragma once

#include <memory>
#include <string_view>

#include "platform/events/SubscriptionSet.hpp"
#include "puzzle/screens/GamePopup.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace platform::display {
class Button;
}
namespace puzzle::locator {
class CommonManagers;
}
namespace puzzle::widgets {
class PopupBacking;
}

namespace puzzle::screens::messages {

/// Under "SampleMovePopup". Owns its frame, texts and button until destroy() or dispose(); after either no
/// listener of it runs. The locator must outlive it.
class SampleMovePopup : public GamePopup {
public:
    static constexpr std::string_view FRAME_LIBRARY = "dbPopups";
    static constexpr std::string_view FRAME_MOVIE = "popup_complete_base";
    static constexpr double FRAME_WIDTH = 470;
    static constexpr double FRAME_HEIGHT = 600;
    static constexpr std::string_view TITLE = "Feeling stuck?";
    static constexpr std::string_view EXPLANATION = "When in doubt, make Mini Mamas to open up options!";
    static constexpr std::string_view BUTTON_LABEL = "got it";

    SampleMovePopup(core::IApplicationContext* context, const locator::CommonManagers& managers);
    ~SampleMovePopup() override;

    void disappear() override;
    void destroy() override;
    void dispose() override;

    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& title() const { return title_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& explanation() const { return explanation_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Button>& button() const { return button_; }

protected:
    void buildElements() override;

private:
    const locator::CommonManagers& managers_;
    std::shared_ptr<widgets::PopupBacking> backing_;
    std::shared_ptr<core::ui::text::VelTextField> title_;
    std::shared_ptr<core::ui::text::VelTextField> explanation_;
    std::shared_ptr<platform::display::Button> button_;
    platform::events::SubscriptionSet listeners_;
    bool closing_ = false;
    bool released_ = false;
};

}  // namespace puzzle::screens::messages
