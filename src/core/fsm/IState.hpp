// One state of a state machine; shared between its configuration and the machine that takes it.
#pragma once

#include <any>
#include <string>

namespace core::fsm {

class IFSM;

class IState {
public:
    virtual ~IState() = default;
    [[nodiscard]] virtual const std::string& name() const = 0;
    virtual void enter() = 0;
    virtual void exit() = 0;
    [[nodiscard]] virtual const std::any& data() const = 0;
    virtual void setData(std::any data) = 0;
    /// The machine that took the state; not owned, null before and after.
    [[nodiscard]] virtual IFSM* fsm() const = 0;
    virtual void setFsm(IFSM* fsm) = 0;
    virtual void dispose() = 0;
    /// "[object ClassName]".
    [[nodiscard]] virtual std::string toString() const = 0;
};

}  // namespace core::fsm
