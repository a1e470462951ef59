// Test doubles for the event-bus suite: a context, a pool manager, a poolable event and recording listeners.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/IApplicationContext.hpp"
#include "core/poolmanager/IPoolManager.hpp"
#include "core/poolmanager/IPoolable.hpp"
#include "platform/display/Event.hpp"
#include "platform/events/Event.hpp"
#include "platform/events/Listener.hpp"

namespace eventbus_test {

/// A context that answers realizations from a map and counts the questions.
class FakeContext : public core::IApplicationContext {
public:
    // The lifecycle and module calls do nothing or answer empty; the part that works is the lookup
    // by name through getRealizationByName, fed by put or by writing to the map directly.
    void initialize(const core::modules::ParametersPtr&) override {}
    [[nodiscard]] bool isInitialized() const override { return false; }
    void destroy() override {}
    [[nodiscard]] std::shared_ptr<core::modules::IModule> getModule(std::string_view) const override { return {}; }
    void addModule(const std::shared_ptr<core::modules::IModule>&) override {}
    void reinitModule(const std::shared_ptr<core::modules::IModule>&) override {}
    void setRealizationProvider(std::shared_ptr<core::IRealizationProvider>) override {}
    // The name is logged before the lookup, so misses and repeated questions show up in asked too.
    // An unknown name gives an empty std::any, not an exception.
    [[nodiscard]] std::any getRealizationByName(std::string_view name) const override {
        asked.emplace_back(name);
        const auto it = realizations.find(std::string(name));
        return it == realizations.end() ? std::any{} : it->second;
    }
    [[nodiscard]] std::shared_ptr<core::modules::IModule> getModuleForName(std::string_view) const override {
        return {};
    }
    [[nodiscard]] core::modules::ParametersPtr getInitParameters() const override { return {}; }
    [[nodiscard]] std::vector<std::shared_ptr<core::modules::IModule>> getModulesInitializedWithErrors()
        const override {
        return {};
    }

    template <class I>
    void put(std::shared_ptr<I> realization) {
        // The std::any holds exactly std::shared_ptr<I>. A std::any_cast to a pointer of a derived
        // or base type fails, so a concrete fake has to be put under its interface type.
        realizations[std::string(I::kQualifiedName)] = std::move(realization);
    }

    std::map<std::string, std::any> realizations;
    // Mutable because the lookup that fills it is const. Entries stay in the order of asking.
    mutable std::vector<std::string> asked;
};

/// Records what comes back; checks nothing else.
class FakePoolManager : public core::poolmanager::IPoolManager {
public:
    void registerObjectPool(const std::string&, const std::optional<std::string>&,
                            std::shared_ptr<core::poolmanager::IObjectFactory>, std::int32_t, std::int32_t) override {}
    void registerObjectPoolMulti(const std::vector<std::string>&, const std::vector<std::optional<std::string>>&,
                                 std::shared_ptr<core::poolmanager::IObjectFactory>, std::int32_t,
                                 std::int32_t) override {}
    // Claims a pool for each type, so code that checks before registering or returning takes the
    // pooled path.
    [[nodiscard]] bool isObjectPoolRegistered(const std::string&, const std::optional<std::string>&) const override {
        return true;
    }
    [[nodiscard]] std::string getObjectTypeForObject(const core::poolmanager::IPoolable&) const override { return {}; }
    // Hands out nothing; a test creates its own poolable objects and watches them come back.
    [[nodiscard]] std::shared_ptr<core::poolmanager::IPoolable> getObject(const std::string&,
                                                                          const std::optional<std::string>&) override {
        return {};
    }
    // Runs the object's reset hook first, then records it. The pointer must not be null, and an
    // object returned twice is listed twice.
    void returnObject(const std::shared_ptr<core::poolmanager::IPoolable>& object) override {
        object->onReturnToPool();
        returned.push_back(object);
    }

    // Shared ownership keeps returned objects alive, so a test can still inspect them after the
    // bus has let go.
    std::vector<std::shared_ptr<core::poolmanager::IPoolable>> returned;
};

// An event that is also poolable, so code that recognises IPoolable can give it back; resets tells
// how often that happened.
class PoolableEvent : public platform::events::Event, public core::poolmanager::IPoolable {
public:
    explicit PoolableEvent(std::string type) : Event(std::move(type)) {}
    [[nodiscard]] std::optional<std::string> getObjectInfo() const override { return std::nullopt; }
    // FakePoolManager::returnObject calls this, so one return raises the count by one.
    void onReturnToPool() override { ++resets; }
    void onGetFromPool() override {}
    int resets = 0;
};

/// A named listener object: each call is logged, then the optional action runs.
struct Probe {
    explicit Probe(std::string probeName) : name(std::move(probeName)) {}

    std::string name;
    // Not owned, and must be set before the first call because hit() dereferences it unchecked.
    // Probes sharing one log reveal the order in which they were called.
    std::vector<std::string>* log = nullptr;
    std::function<void()> action;

    void onDisplay(platform::display::Event&) { hit(); }
    void onPlain(platform::events::Event&) { hit(); }
    // The name is logged before the action runs, so if the action dispatches again, the nested
    // entries follow this one.
    void hit() {
        log->push_back(name);
        if (action) action();
    }

    // The listener is built on a raw this pointer, so the probe must stay alive and at the same
    // address while the listener can be called.
    [[nodiscard]] platform::events::Listener<void(platform::display::Event&)> display() {
        return platform::events::memberListener<void(platform::display::Event&)>(this, &Probe::onDisplay);
    }
    [[nodiscard]] platform::events::Listener<void(platform::events::Event&)> plain() {
        return platform::events::memberListener<void(platform::events::Event&)>(this, &Probe::onPlain);
    }
};

}  // namespace eventbus_test
