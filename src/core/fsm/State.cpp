/*
 * Releases a state's links and builds its text form from the run-time type, so derived classes
 * print their own names.
 */
#include "core/fsm/State.hpp"

#include <typeinfo>

#include "core/common/QualifiedName.hpp"

namespace core::fsm {

void State::dispose() {
    fsm_ = nullptr;
    data_.reset();
}

std::string State::toString() const {
    const std::string qualified = core::common::qualifiedNameOf(typeid(*this));
    // Only the part after the last "::" is kept: "core::fsm::State" gives "[object State]".
    const auto last = qualified.rfind("::");
    return "[object " + (last == std::string::npos ? qualified : qualified.substr(last + 2)) + "]";
}

}  // namespace core::fsm
