// Something that releases what it holds on destroy(); it is inert afterwards.
#pragma once

namespace core::common::api {

class IDestroyable {
public:
    virtual ~IDestroyable() = default;
    virtual void destroy() = 0;
};

}  // namespace core::common::api
