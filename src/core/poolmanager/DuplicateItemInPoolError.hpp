// Thrown when an object is returned to a pool in which it is already free.
#pragma once

#include <stdexcept>
#include <string>

namespace core::poolmanager {

class DuplicateItemInPoolError : public std::runtime_error {
public:
    explicit DuplicateItemInPoolError(const std::string& message = "", int id = 0)
        : std::runtime_error(message), id_(id) {}
    [[nodiscard]] int id() const noexcept { return id_; }

private:
    int id_;
};

}  // namespace core::poolmanager
