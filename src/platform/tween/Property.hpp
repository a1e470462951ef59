// A numeric property a tween animates: a name with accessors that receive the target the engine locked.
#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform::tween {

/// The name of a member, read at compile time from the compiler's text for the member pointer:
/// memberName<&Box::x>() is "x", memberName<&Channel::volume>() is "volume".
template <auto Member>
[[nodiscard]] consteval std::string_view memberName() {
    // GCC: "... [with auto Member = &Box::x; std::string_view = ...]", Clang: "... [Member = &Box::x]".
    std::string_view text = __PRETTY_FUNCTION__;
    constexpr std::string_view kMarker = "Member = ";
    text.remove_prefix(text.find(kMarker) + kMarker.size());
    text = text.substr(0, text.find_first_of(";]"));
    return text.substr(text.rfind("::") + 2);
}

/// One animated property of a T and the value it ends at. The accessors receive the target, held alive by the
/// engine while they run. Custom ones: `To<T>{"name", [](T& t) { ... }, [](T& t, double v) { ... }, end}`.
template <class T>
struct To {
    std::string name;
    std::function<double(T&)> get;
    std::function<void(T&, double)> set;
    double value = 0;
};

namespace detail {

/// A tweened value as the field or setter wants it: integers keep the whole part.
template <class V>
[[nodiscard]] V fromTween(double v) {
    if constexpr (std::is_integral_v<V>) {
        return static_cast<V>(std::trunc(v));
    } else {
        return static_cast<V>(v);
    }
}

template <class Setter>
struct SetterArg;
template <class C, class R, class A>
struct SetterArg<R (C::*)(A)> {
    using type = std::remove_cvref_t<A>;
};
template <class C, class R, class A>
struct SetterArg<R (C::*)(A) noexcept> {
    using type = std::remove_cvref_t<A>;
};

}  // namespace detail

/// What prop<...>(end) gives: it turns into a To<T> for any target type T that has the member(s), a member of
/// a base class of T included. The name is the member's (the getter's for a pair).
template <auto Get, auto Set>
struct Prop {
    double value;

    template <class T>
    operator To<T>() const {  // NOLINT(google-explicit-constructor): lets a list of props become a list of To<T>
        constexpr std::string_view name = memberName<Get>();
        if constexpr (std::is_member_object_pointer_v<decltype(Get)>) {
            static_assert(std::is_same_v<decltype(Set), std::nullptr_t>, "a field takes no setter");
            using Field = std::remove_cvref_t<decltype(std::declval<T&>().*Get)>;
            static_assert(std::is_arithmetic_v<Field>, "a tweened field is numeric");
            return To<T>{std::string(name), [](T& t) { return static_cast<double>(t.*Get); },
                         [](T& t, double v) { t.*Get = detail::fromTween<Field>(v); }, value};
        } else {
            static_assert(std::is_member_function_pointer_v<decltype(Set)>, "a getter needs its setter");
            using Arg = typename detail::SetterArg<decltype(Set)>::type;
            return To<T>{std::string(name), [](T& t) { return static_cast<double>((t.*Get)()); },
                         [](T& t, double v) { (t.*Set)(detail::fromTween<Arg>(v)); }, value};
        }
    }
};

/// A numeric field, `prop<&Sprite::x>(100)`, or a getter/setter pair, `prop<&Channel::volume,
/// &Channel::setVolume>(0.5)`, tweened to `end`.
template <auto Get, auto Set = nullptr>
[[nodiscard]] Prop<Get, Set> prop(double end) {
    return Prop<Get, Set>{end};
}

}  // namespace platform::tween
