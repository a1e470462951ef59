// The base of every state: a fixed name, free data and the machine it belongs to (not owned).
#pragma once

#include <any>
#include <string>

#include "core/fsm/IState.hpp"

namespace core::fsm {

/// enter() and exit() do nothing here; derived states put their behaviour there.
class State : public IState {
public:
    explicit State(std::string name) : name_(std::move(name)) {}

    [[nodiscard]] const std::string& name() const override { return name_; }
    void enter() override {}
    void exit() override {}
    [[nodiscard]] const std::any& data() const override { return data_; }
    void setData(std::any data) override { data_ = std::move(data); }
    [[nodiscard]] IFSM* fsm() const override { return fsm_; }
    void setFsm(IFSM* fsm) override { fsm_ = fsm; }
    /// Forgets the machine and the data.
    void dispose() override;
    [[nodiscard]] std::string toString() const override;

protected:
    std::string name_;
    IFSM* fsm_ = nullptr;
    std::any data_;
};

}  // namespace core::fsm
