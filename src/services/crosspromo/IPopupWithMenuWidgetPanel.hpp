// What the flow asks of an open "popupwithmenu" widget panel: to close the way its own close button does.
#pragma once

namespace services::crosspromo {

class IPopupWithMenuWidgetPanel {
public:
    virtual ~IPopupWithMenuWidgetPanel() = default;
    /// The scrim fades and the content slides out; then the widget reports that it closed.
    virtual void closePopup() = 0;
};

}  // namespace services::crosspromo
