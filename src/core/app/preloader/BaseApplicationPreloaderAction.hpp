// A preloader action with an id and a progress weight; the base form completes at once.
#pragma once

#include <string>

#include "core/app/preloader/IApplicationPreloaderAction.hpp"

namespace core::app::preloader {

class BaseApplicationPreloaderAction : public IApplicationPreloaderAction {
public:
    BaseApplicationPreloaderAction(std::string id, double progressWeight)
        : id_(std::move(id)), progressWeight_(progressWeight) {}

    void execute(IApplicationContext& context) override;
    [[nodiscard]] double getProgressWeight() const override { return progressWeight_; }
    [[nodiscard]] std::string getId() const override { return id_; }
    [[nodiscard]] const std::string& id() const { return id_; }

protected:
    void handleExecutionCompleted();
    void handleExecutionFailed();

private:
    std::string id_;
    double progressWeight_;
};

}  // namespace core::app::preloader
