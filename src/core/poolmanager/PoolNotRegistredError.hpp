// Thrown when a pool id is asked for that no pool is registered under.
#pragma once

#include <stdexcept>
#include <string>

namespace core::poolmanager {

class PoolNotRegistredError : public std::runtime_error {
public:
    explicit PoolNotRegistredError(const std::string& message = "", int id = 0)
        : std::runtime_error(message), id_(id) {}
    [[nodiscard]] int id() const noexcept { return id_; }

private:
    int id_;
};

}  // namespace core::poolmanager
