// Thrown for a configuration with too few states and for a change to a state the machine lacks.
#pragma once

#include <stdexcept>
#include <string>

namespace core::fsm {

class StateNotFoundError : public std::runtime_error {
public:
    explicit StateNotFoundError(const std::string& message = "", int id = 0) : std::runtime_error(message), id_(id) {}
    [[nodiscard]] int id() const noexcept { return id_; }

private:
    int id_;
};

}  // namespace core::fsm
