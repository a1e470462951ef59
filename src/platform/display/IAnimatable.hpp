// Anything advanced by an animator with the seconds that passed.
#pragma once

namespace platform::display {

class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    virtual void advanceTime(double seconds) = 0;
};

}  // namespace platform::display
