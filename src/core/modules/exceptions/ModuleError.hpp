// The module registry's error family: configuration faults thrown to the caller of the registry.
#pragma once

#include <stdexcept>
#include <string>

namespace core::modules::exceptions {

class ModuleError : public std::runtime_error {
public:
    explicit ModuleError(const std::string& message = "", int id = 0) : std::runtime_error(message), id_(id) {}
    [[nodiscard]] int id() const noexcept { return id_; }

private:
    int id_;
};

/// A module name registered twice.
class DuplicateModuleError : public ModuleError {
public:
    using ModuleError::ModuleError;
};

/// Dependencies that name modules nobody registered.
class MissedModulesError : public ModuleError {
public:
    using ModuleError::ModuleError;
};

/// An operation that the registry's phase does not allow.
class WrongStateError : public ModuleError {
public:
    using ModuleError::ModuleError;
};

/// Modules left over by the layering: cycles and everything that depends on one.
class CyclicModuleDependencyError : public ModuleError {
public:
    using ModuleError::ModuleError;
};

}  // namespace core::modules::exceptions
