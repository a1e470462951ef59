// The base of every state: a fixed name, free data and the machine it belongs to (not owned).
#pragma once

#include <any>
#include <string>

#include "core/fsm/IState.hpp"

namespace core::fsm {

/// enter() and exit() do nothing here; derived states put their behaviour there.
class State : public IState {
public:
    explicit State(std::string name) : _name(std::move(name)) {}

    [[nodiscard]] const std::string& name() const override { return _name; }
    void enter() override {}
    void exit() override {}
    [[nodiscard]] const std::any& data() const override { return _data; }
    void setData(std::any data) override { _data = std::move(data); }
    [[nodiscard]] IFSM* fsm() const override { return _fsm; }
    void setFsm(IFSM* fsm) override { _fsm = fsm; }
    /// Forgets the machine and the data.
    void dispose() override;
    [[nodiscard]] std::string toString() const override;

protected:
    std::string _name;
    IFSM* _fsm = nullptr;
    std::any _data;
};

}  // namespace core::fsm
