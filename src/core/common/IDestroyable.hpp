// The framework's own releasable contract (the tick-timer manager extends it).
#pragma once

namespace core::common {

class IDestroyable {
public:
    virtual ~IDestroyable() = default;
    virtual void destroy() = 0;
};

}  // namespace core::common
