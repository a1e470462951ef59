// What the popup widget panel is opened with: the same values as a panel with menu buttons.
#pragma once

#include "services/crosspromo/panel/FullScreenWithMenuWidgetParams.hpp"

namespace services::crosspromo::panel {

class PopupWithMenuWidgetParams : public FullScreenWithMenuWidgetParams {
public:
    using FullScreenWithMenuWidgetParams::FullScreenWithMenuWidgetParams;
};

}  // namespace services::crosspromo::panel
