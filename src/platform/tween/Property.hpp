// A numeric property a tween animates: a name with a getter and a setter on one target.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace platform::tween {

/// The accessors may hold a plain pointer into the target: the engine calls them only while it holds
/// the target alive, so a property never outlives what it points into by use.
struct Property {
    std::string name;
    std::function<double()> get;
    std::function<void(double)> set;
};

/// A public numeric field, e.g. `field("x", &sprite->x)`. Integer fields keep the whole part of what is set.
template <class V>
requires std::is_arithmetic_v<V>
[[nodiscard]] Property field(std::string name, V* value) {
    return Property{std::move(name), [value] { return static_cast<double>(*value); },
                    [value](double v) {
                        if constexpr (std::is_integral_v<V>) {
                            *value = static_cast<V>(std::trunc(v));
                        } else {
                            *value = static_cast<V>(v);
                        }
                    }};
}

/// A getter/setter pair of an object, e.g. `accessor("volume", channel.get(), &Channel::volume, &Channel::setVolume)`.
template <class T, class G, class S>
[[nodiscard]] Property accessor(std::string name, T* object, G getter, S setter) {
    return Property{std::move(name), [object, getter] { return static_cast<double>((object->*getter)()); },
                    [object, setter](double v) { (object->*setter)(v); }};
}

/// Any pair of functions.
[[nodiscard]] inline Property accessor(std::string name, std::function<double()> get, std::function<void(double)> set) {
    return Property{std::move(name), std::move(get), std::move(set)};
}

}  // namespace platform::tween
