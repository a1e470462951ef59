/*
 * Checks a configuration's lists, states before transitions, and throws at the first broken rule.
 * The later checks rely on the earlier ones having passed.
 */
#include "core/fsm/BaseFSMConfiguration.hpp"

#include <algorithm>

#include "core/fsm/State.hpp"
#include "core/fsm/StateNotFoundError.hpp"
#include "core/fsm/WrongStateError.hpp"

namespace core::fsm {

void BaseFSMConfiguration::validate() const {
    // With two or more entries each state meets another one below, so none escapes the null and
    // type check.
    if (states_.size() < 2) throw StateNotFoundError("You need to add at least 2 states");
    for (std::size_t i = 0; i < states_.size(); ++i) {
        for (std::size_t j = 0; j < states_.size(); ++j) {
            if (j == i) continue;
            const auto* a = dynamic_cast<const State*>(states_[i].get());
            const auto* b = dynamic_cast<const State*>(states_[j].get());
            // The cast gives null for an empty pointer and also for an IState that is not a State;
            // both get this message.
            if (a == nullptr || b == nullptr) throw WrongStateError("State can't be null!");
            if (a->name() == b->name()) throw WrongStateError("Duplication of state " + a->name());
        }
    }
    if (transitions_.empty()) throw WrongStateError("You need to add at least one transition");
    auto listed = [this](const std::shared_ptr<IState>& state) {
        // Compares pointers, so a different state object with a listed name does not count as
        // listed.
        return std::find(states_.begin(), states_.end(), state) != states_.end();
    };
    for (const auto& transition : transitions_) {
        // A missing entry is reported like a transition without ends.
        if (!transition || !transition->from() || !transition->to()) {
            throw WrongStateError("Transition can't contain null as states");
        }
        const bool fromFound = listed(transition->from());
        const bool toFound = listed(transition->to());
        if (!fromFound || !toFound) {
            // When both ends are unlisted the text names only 'from'. The last state is known to
            // exist and be non-null by now.
            throw WrongStateError("Transition from " + transition->from()->name() + " state to " +
                                  transition->to()->name() + " state contains unknown " +
                                  (fromFound ? "'to'" : "'from'") + states_.back()->toString());
        }
    }
}

}  // namespace core::fsm
