// Listener ids and identities shared by every event dispatcher of the platform layer.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>

namespace platform::events {

/// Handle returned by every addEventListener; 0 is never handed out.
using ListenerId = std::uint64_t;
inline constexpr ListenerId kNoListener = 0;

/// "The same function of the same object": an object address plus the bytes of a member-function pointer.
/// An empty identity (plain lambdas) never equals another one.
struct ListenerIdentity {
    const void* object = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    bool set = false;

    [[nodiscard]] bool matches(const ListenerIdentity& other) const {
        return set && other.set && object == other.object && method == other.method;
    }
};

template <class Object, class Method>
[[nodiscard]] ListenerIdentity identityOf(const Object* object, Method method) {
    static_assert(std::is_member_function_pointer_v<Method>);
    static_assert(sizeof(Method) <= sizeof(ListenerIdentity::method));
    ListenerIdentity id;
    id.object = object;
    std::memcpy(id.method.data(), &method, sizeof(Method));
    id.set = true;
    return id;
}

/// A callback with an optional identity and an optional owner (for removal of all of an owner's listeners).
template <class Signature>
struct Listener {
    std::function<Signature> callback;
    ListenerIdentity identity{};
    const void* owner = nullptr;
};

/// Listener for `object->method(arg)`; identical for the same object and method.
template <class Signature, class Object, class Method>
[[nodiscard]] Listener<Signature> memberListener(Object* object, Method method) {
    Listener<Signature> l;
    l.callback = [object, method](auto&&... args) { (object->*method)(std::forward<decltype(args)>(args)...); };
    l.identity = identityOf(object, method);
    l.owner = object;
    return l;
}

}  // namespace platform::events
