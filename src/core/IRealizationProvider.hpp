// A fallback source of realizations, asked by the context for names no module has registered.
#pragma once

#include <any>
#include <string>
#include <string_view>

namespace core {

class IRealizationProvider {
public:
    static constexpr std::string_view kQualifiedName = "core::IRealizationProvider";
    virtual ~IRealizationProvider() = default;
    /// A std::shared_ptr<Interface> in the any, or empty.
    [[nodiscard]] virtual std::any getRealizationByName(std::string_view name) const = 0;
    virtual void addRealization(std::string_view name, std::any realization) = 0;
    virtual void clear() = 0;
};

}  // namespace core
