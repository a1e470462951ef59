// A closed set of named values (each integer 0): how a game-play ended ("EndState"). Members live for the run.
#pragma once

#include <string>

#include "services/analytics/sdk/EnumBase.hpp"

namespace services::analytics::sdk {

// Each member is a function-local static, made when its accessor is first called, so it does not
// depend on the order in which other statics are set up. Copies are allowed and compare equal to
// their member; only the text tells two members apart, so the texts must stay distinct.
class EndState : public EnumBase {
public:
    [[nodiscard]] static const EndState& Undefined();
    [[nodiscard]] static const EndState& Quit();
    [[nodiscard]] static const EndState& Succeeded();
    [[nodiscard]] static const EndState& Failed();
    [[nodiscard]] static const EndState& Replay();

private:
    // Private, so the accessors are the only makers of new values and no EnumGate is needed.
    explicit EndState(std::string name) : EnumBase(std::move(name)) {}
};

inline const EndState& EndState::Undefined() {
    static const EndState member("Undefined");
    return member;
}
inline const EndState& EndState::Quit() {
    static const EndState member("Quit");
    return member;
}
inline const EndState& EndState::Succeeded() {
    static const EndState member("Succeeded");
    return member;
}
inline const EndState& EndState::Failed() {
    static const EndState member("Failed");
    return member;
}
inline const EndState& EndState::Replay() {
    static const EndState member("Replay");
    return member;
}

}  // namespace services::analytics::sdk
