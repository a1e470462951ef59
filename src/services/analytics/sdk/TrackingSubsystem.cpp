/*
 * Puts the SDK together from a factory's parts, lends out its manager and environment, and takes
 * it all down again. A message travels from the manager into one of two queue chains, important or
 * other, each built here, and the manager gets the sender and dispatcher beside them. The manager
 * pointer doubles as the "initialized" flag: the accessors and a second initialize test it and
 * nothing else. The destructor stops things without flushing, so a caller who wants a last
 * delivery step must call shutdown first.
 */
#include "services/analytics/sdk/TrackingSubsystem.hpp"

#include <exception>
#include <string>

#include "core/common/Logger.hpp"
#include "services/analytics/sdk/AnalyticsException.hpp"
#include "services/analytics/sdk/BackgroundWorker.hpp"
#include "services/analytics/sdk/BreakingValidationQueue.hpp"
#include "services/analytics/sdk/EnvironmentWatcher.hpp"
#include "services/analytics/sdk/IDisposable.hpp"
#include "services/analytics/sdk/LimitedQueue.hpp"
#include "services/analytics/sdk/MemoryQueue.hpp"
#include "services/analytics/sdk/PersistentQueue.hpp"
#include "services/analytics/sdk/SilentModeKillSwitch.hpp"
#include "services/analytics/sdk/SilentValidationQueue.hpp"

namespace services::analytics::sdk {

namespace {

// The last wrapper made is the outermost: a message meets the limit first, then the validator,
// then the inner queue. With any other validation option no validator is put in between.
std::shared_ptr<IPersistentQueue> wrapped(std::shared_ptr<IPersistentQueue> inner,
                                          const std::shared_ptr<IEnvironment>& environment, const Settings& settings) {
    if (settings.validationOptions == ValidationOptions::Silent()) {
        inner = std::make_shared<SilentValidationQueue>(std::move(inner), settings);
    } else if (settings.validationOptions == ValidationOptions::RaiseErrors()) {
        inner = std::make_shared<BreakingValidationQueue>(std::move(inner), settings);
    }
    return std::make_shared<LimitedQueue>(std::move(inner), environment, settings);
}

}  // namespace

TrackingSubsystem::~TrackingSubsystem() {
    for (const auto& component : components_) {
        // IDisposable is tried first and the watcher only in the else branch, so a component that
        // is both is disposed once.
        if (auto* disposable = dynamic_cast<IDisposable*>(component.get())) {
            disposable->dispose();
        } else if (auto* watcher = dynamic_cast<EnvironmentWatcher*>(component.get())) {
            watcher->dispose();
        }
    }
    components_.clear();
    // The cast yields null for another kind of dispatcher and for none at all, so a subsystem that
    // was never initialized is destroyed without special handling.
    if (auto* worker = dynamic_cast<BackgroundWorker*>(dispatcher_.get())) {
        worker->destroy();
    }
    manager_.reset();
}

void TrackingSubsystem::shutdown() {
    try {
        // The waiting actions must run before the flush, since they are what queues the last
        // messages. Both calls share one try, so an error here skips the flush.
        if (auto* worker = dynamic_cast<BackgroundWorker*>(dispatcher_.get())) worker->finish();
        if (manager_) manager_->flushEvents();
    } catch (const std::exception& e) {
        core::common::Logger::log(std::string("Can't finish analytics at shutdown. Because of : ") + e.what());
    } catch (...) {
        core::common::Logger::log("Can't finish analytics at shutdown. Because of : unknown error");
    }
}

void TrackingSubsystem::initialize(ITrackingFactory& factory, std::optional<Settings> given,
                                   std::vector<std::shared_ptr<IComponent>> components) {
    // Tested before the factory is asked for anything, so a refused second call leaves the running
    // SDK untouched. If the factory throws further down, the manager is still null and initialize
    // may be called again.
    if (manager_) {
        throw AnalyticsException(std::string(ALREADY_INITIALIZED));
    }
    const Settings settings = given ? *given : Settings::Default();
    auto environment = factory.createEnvironment();

    std::shared_ptr<PersistentQueue> store;
    std::shared_ptr<IPersistentQueue> importantInner;
    // The setting concerns important messages only; the other queue is in memory either way and
    // its content ends with the process.
    if (settings.usePersistentStorage) {
        store = std::make_shared<PersistentQueue>(factory.createFileSystem());
        importantInner = store;
    } else {
        importantInner = std::make_shared<MemoryQueue>();
    }
    auto important = wrapped(importantInner, environment, settings);
    auto other = wrapped(std::make_shared<MemoryQueue>(), environment, settings);

    auto sender = factory.createEventSender();
    std::function<void()> storeTick;
    if (store) {
        // The dispatcher gets only a weak hold on the store, so its tick does not keep the store
        // alive and does nothing once the queues are gone. Without a store the function stays
        // empty.
        storeTick = [weak = std::weak_ptr<PersistentQueue>(store)] {
            if (auto queue = weak.lock()) queue->tick();
        };
    }
    // The factory's own dispatcher is kept because shutdown and the destructor look for a
    // BackgroundWorker, which they could not find behind the kill switch given to the manager.
    dispatcher_ = factory.createDispatcher(std::move(storeTick));
    auto dispatcher = std::make_shared<SilentModeKillSwitch>(dispatcher_, environment);

    environment_ = environment;
    manager_ = std::make_shared<TrackingManager>(runtime_, environment, important, other, std::move(sender),
                                                 std::move(dispatcher), settings);

    for (const auto& component : components) {
        try {
            component->initialize(manager_);
            components_.push_back(component);
        } catch (const std::exception& e) {
            // The failed component is stored too, so that the destructor disposes whatever it had
            // started. Those after it are never stored. The manager stays, so the SDK counts as
            // initialized even then.
            core::common::Logger::log(std::string("Can't initialize components. Because of : ") + e.what());
            components_.push_back(component);
            break;
        } catch (...) {
            core::common::Logger::log("Can't initialize components. Because of : unknown error");
            components_.push_back(component);
            break;
        }
    }
}

TrackingManager& TrackingSubsystem::trackingManager() const {
    if (!manager_) {
        throw AnalyticsException(std::string(NOT_INITIALIZED));
    }
    return *manager_;
}

const std::shared_ptr<IEnvironment>& TrackingSubsystem::environment() const {
    if (!manager_) {
        throw AnalyticsException(std::string(NOT_INITIALIZED));
    }
    return environment_;
}

}  // namespace services::analytics::sdk
