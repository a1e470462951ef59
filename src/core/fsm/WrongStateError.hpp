// The state machines' error for a broken configuration or a change without a transition (not the registry's).
#pragma once

#include <stdexcept>
#include <string>

namespace core::fsm {

class WrongStateError : public std::runtime_error {
public:
    explicit WrongStateError(const std::string& message = "", int id = 0) : std::runtime_error(message), id_(id) {}
    [[nodiscard]] int id() const noexcept { return id_; }

private:
    int id_;
};

}  // namespace core::fsm
