// Scriptable modules and a realization provider for the registry tests.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/IApplicationContext.hpp"
#include "core/IRealizationProvider.hpp"
#include "core/common/SimpleMap.hpp"
#include "core/modules/BaseModule.hpp"
#include "core/modules/BaseModuleInfo.hpp"

namespace modules_test {

class IThing {
public:
    // The name under which a realization is listed and looked up; modules and providers work with
    // this string, not with the C++ type.
    static constexpr std::string_view kQualifiedName = "modules_test::IThing";
    virtual ~IThing() = default;
    [[nodiscard]] virtual std::string label() const = 0;
};

class IOther {
public:
    static constexpr std::string_view kQualifiedName = "modules_test::IOther";
    virtual ~IOther() = default;
};

// Implements both interfaces, so one object can be served under two names.
class Thing : public IThing, public IOther {
public:
    explicit Thing(std::string label) : label_(std::move(label)) {}
    [[nodiscard]] std::string label() const override { return label_; }

private:
    std::string label_;
};

// Converts to the interface pointer before wrapping. any_cast matches the stored type exactly, so
// an any that held a shared_ptr<Thing> could not be read as shared_ptr<IThing>.
inline std::any thingAny(const std::string& label) {
    return std::shared_ptr<IThing>(std::make_shared<Thing>(label));
}

// Turns a missing thing into the text "null", so a test can compare labels without checking the
// pointer first.
inline std::string labelOf(const std::shared_ptr<IThing>& thing) {
    return thing ? thing->label() : "null";
}

class TestModuleInfo : public core::modules::BaseModuleInfo {
public:
    // The base constructor takes just the name, so the version is assigned afterwards and the
    // dependencies go through addDependency, which drops repeats.
    TestModuleInfo(std::string name, std::string version, const std::vector<std::string>& dependencies)
        : BaseModuleInfo(std::move(name)) {
        version_ = std::move(version);
        for (const auto& d : dependencies) addDependency(d);
    }
    // Writes to the list directly, past the duplicate check in addDependency: with A listed,
    // appending A gives A, A.
    void appendDependencyRaw(const std::string& name) { dependences_.push_back(name); }
};

// What initialize() does at its end. Later sends nothing, so the test must call report() or
// reportWithErrors() itself; Throw leaves by an exception without reporting.
enum class Report { AtOnce, AtOnceWithErrors, Later, Throw };

/// Reports as told; `onInitialize` runs inside initialize() before the report.
class TestModule : public core::modules::BaseModule {
public:
    TestModule(std::string name, std::vector<std::string> dependencies = {}, Report report = Report::AtOnce,
               std::string version = "1.0") {
        // Both pointers share one info object. testInfo_ keeps the concrete type, which info()
        // needs in order to offer appendDependencyRaw.
        testInfo_ = std::make_shared<TestModuleInfo>(std::move(name), std::move(version), dependencies);
        info_ = testInfo_;
        report_ = report;
    }

    /// Lists the interface and serves `realization` for it (an empty any serves null).
    void serve(std::string_view interfaceName, std::any realization) {
        // Appends on each call, so serving a name twice lists it twice.
        interfaces_.emplace_back(interfaceName);
        realizations_.put(interfaceName, std::move(realization));
    }

    void initialize(core::IApplicationContext& context, const core::modules::ParametersPtr& params) override {
        // The call is counted and its arguments stored before the hook runs, so the hook and the
        // test see them even if the hook or the report step throws.
        ++initializeCalls;
        context_ = &context;
        params_ = params;
        // Runs before report_ is read, so the hook can still change the outcome of this very call
        // through setReport().
        if (onInitialize) onInitialize(context, params);
        switch (report_) {
            case Report::AtOnce:
                report();
                break;
            case Report::AtOnceWithErrors:
                reportWithErrors();
                break;
            case Report::Later:
                break;
            case Report::Throw:
                throw std::runtime_error("init of " + testInfo_->getName() + " failed");
        }
    }
    // Gives an empty any both for an unknown name and for one served with an empty any; the caller
    // can't tell the two apart.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override {
        const auto* found = realizations_.find(interfaceName);
        return found ? *found : std::any{};
    }
    void destroy() override {
        // Counted before the hook, which therefore already sees the new number. A second destroy()
        // is counted again, so a test can detect it.
        ++destroyCalls;
        if (onDestroy) onDestroy();
    }

    // Lets a test send the event at a time of its choosing, also without initialize() having run.
    void report() { handleModuleInitialization(); }
    void reportWithErrors() { handleModuleInitializationWithErrors(); }
    void setReport(Report report) { report_ = report; }

    [[nodiscard]] int state() const { return testInfo_->getModuleState().state(); }
    [[nodiscard]] std::string name() const { return testInfo_->getName(); }
    [[nodiscard]] TestModuleInfo& info() { return *testInfo_; }
    [[nodiscard]] core::IApplicationContext* contextSeen() const { return context_; }
    [[nodiscard]] const core::modules::ParametersPtr& paramsSeen() const { return params_; }

    std::function<void(core::IApplicationContext&, const core::modules::ParametersPtr&)> onInitialize;
    std::function<void()> onDestroy;
    int initializeCalls = 0;
    int destroyCalls = 0;

private:
    std::shared_ptr<TestModuleInfo> testInfo_;
    Report report_;
    core::common::SimpleMap<std::any> realizations_;
    // Stays null until the first initialize(), then points at the latest context. The module
    // doesn't own it.
    core::IApplicationContext* context_ = nullptr;
    core::modules::ParametersPtr params_;
};

/// A module with no info at all.
class InfolessModule : public core::modules::BaseModule {};

// A realization store that counts lookups, so a test can tell whether it was consulted at all.
class TestProvider : public core::IRealizationProvider {
public:
    [[nodiscard]] std::any getRealizationByName(std::string_view name) const override {
        ++asked;
        return map_.get(name);
    }
    void addRealization(std::string_view name, std::any realization) override {
        map_.put(name, std::move(realization));
    }
    void clear() override { map_.clear(); }
    // Mutable because the lookup is const. Misses count as well, since it is raised before the map
    // is searched.
    mutable int asked = 0;

private:
    core::common::SimpleMap<std::any> map_;
};

}  // namespace modules_test
