// Fully qualified type names ("core.panels::IPanelManager"): the one rule by which realizations and pools are keyed.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace core::common {

/// "a::b::C" becomes "a.b::C"; a name without a namespace stays as it is.
[[nodiscard]] std::string qualifiedNameFromCpp(std::string_view cppName);

/// The qualified name of a runtime type (demangled, then formed as above).
[[nodiscard]] std::string qualifiedNameOf(const std::type_info& type);

template <class T>
concept HasQualifiedName = requires {
    { T::kQualifiedName } -> std::convertible_to<std::string_view>;
};

/// An interface's declared name, or the demangled name of any other type.
template <class T>
[[nodiscard]] std::string qualifiedName() {
    if constexpr (HasQualifiedName<T>) {
        return std::string(T::kQualifiedName);
    } else {
        return qualifiedNameOf(typeid(T));
    }
}

/// The qualified name of an object's concrete (most-derived) type.
template <class T>
[[nodiscard]] std::string qualifiedNameOfObject(const T& object) {
    return qualifiedNameOf(typeid(object));
}

}  // namespace core::common
