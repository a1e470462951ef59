/*
 * Turns C++ type names into dotted keys: a runtime type is demangled first, then its namespace
 * separators are rewritten.
 */
#include "core/common/QualifiedName.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace core::common {

std::string qualifiedNameFromCpp(std::string_view cppName) {
    // The last "::" stays as the mark before the type name: "a::b::C" splits into "a::b", which
    // becomes "a.b", and "::C".
    const auto last = cppName.rfind("::");
    if (last == std::string_view::npos) return std::string(cppName);
    std::string out;
    out.reserve(cppName.size());
    std::string_view ns = cppName.substr(0, last);
    for (std::size_t i = 0; i < ns.size(); ++i) {
        if (ns[i] == ':' && i + 1 < ns.size() && ns[i + 1] == ':') {
            out.push_back('.');
            ++i;
        } else {
            out.push_back(ns[i]);
        }
    }
    out.append(cppName.substr(last));
    return out;
}

std::string qualifiedNameOf(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so free must release it.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    if (status != 0 || !demangled) return qualifiedNameFromCpp(type.name());
    return qualifiedNameFromCpp(demangled.get());
}

}  // namespace core::common
