// A screen that answers the back key itself when the flow hands it over.
#pragma once

namespace puzzle::screens {

class IBackKeyHandler {
public:
    virtual ~IBackKeyHandler() = default;

    /// Whether the screen used the key; false leaves it to the flow.
    virtual bool onBackKey() = 0;

protected:
    IBackKeyHandler() = default;
    IBackKeyHandler(const IBackKeyHandler&) = default;
    IBackKeyHandler& operator=(const IBackKeyHandler&) = default;
};

}  // namespace puzzle::screens
