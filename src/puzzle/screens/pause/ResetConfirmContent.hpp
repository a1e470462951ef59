// The pause popup's reset confirmation: the exit confirmation with its own title and message.
#pragma once

#include "puzzle/screens/pause/QuitConfirmContent.hpp"

namespace puzzle::screens::pause {

/// As QuitConfirmContent.
class ResetConfirmContent : public QuitConfirmContent {
public:
    using QuitConfirmContent::QuitConfirmContent;

    /// The exit confirmation's build, then "pause_reset_title" and "pause_reset_text" in its two texts.
    void initialize(const widgets::PopupBacking& back) override;
};

}  // namespace puzzle::screens::pause
