// A transition whose two ends are fixed at construction; it shares the two states.
#pragma once

#include <memory>

#include "core/fsm/ITransition.hpp"

namespace core::fsm {

class Transition : public ITransition {
public:
    Transition(std::shared_ptr<IState> from, std::shared_ptr<IState> to) : from_(std::move(from)), to_(std::move(to)) {}
    [[nodiscard]] const std::shared_ptr<IState>& from() const override { return from_; }
    [[nodiscard]] const std::shared_ptr<IState>& to() const override { return to_; }

private:
    std::shared_ptr<IState> from_;
    std::shared_ptr<IState> to_;
};

}  // namespace core::fsm
