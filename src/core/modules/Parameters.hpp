// The shared parameter dictionary: text keys to values of any kind, one object handed to every module.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace core::modules {

using Parameters = std::map<std::string, std::any, std::less<>>;
/// Shared, never copied: a key one module adds is seen by the modules after it.
using ParametersPtr = std::shared_ptr<Parameters>;

/// The value under the key as T, or null when absent or of another kind.
template <class T>
[[nodiscard]] const T* parameterAs(const Parameters* params, std::string_view key) {
    if (params == nullptr) return nullptr;
    auto it = params->find(key);
    if (it == params->end()) return nullptr;
    return std::any_cast<T>(&it->second);
}

}  // namespace core::modules
