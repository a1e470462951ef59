// The shared objects a store has handed out and that someone still holds: one per name and local path.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/SharedObject.hpp"
#include "platform/trace/Trace.hpp"

namespace platform::store {

class LiveSharedObjects {
public:
    using Key = std::pair<std::string, std::optional<std::string>>;
    using Open = std::function<std::shared_ptr<SharedObject>(const Key&)>;

    /// The object held under the name and path, or a new one from `open` (which may throw StoreError).
    std::shared_ptr<SharedObject> getOrOpen(std::string_view name, const std::optional<std::string>& localPath,
                                            const Open& open) {
        if (name.empty()) throw StoreError("SharedObject: the name must not be empty");
        Key key{std::string(name), localPath};
        auto& slot = live_[key];
        if (auto held = slot.lock()) return held;
        auto object = open(key);
        slot = object;
        return object;
    }

    /// Retries every pending flush; forgets objects nobody holds any more.
    void retryPending() {
        // A snapshot: listeners of the reports may open or drop objects.
        std::vector<std::shared_ptr<SharedObject>> waiting;
        for (auto it = live_.begin(); it != live_.end();) {
            if (auto object = it->second.lock()) {
                if (object->hasPendingFlush()) waiting.push_back(std::move(object));
                ++it;
            } else {
                it = live_.erase(it);
            }
        }
        for (const auto& object : waiting) object->retryPending();
    }

    /// Flushes every held object that has unsaved values; a StoreError is traced and the next one goes on.
    void flushAll() {
        std::vector<std::shared_ptr<SharedObject>> dirty;
        for (const auto& [key, held] : live_)
            if (auto object = held.lock(); object && object->isDirty()) dirty.push_back(std::move(object));
        for (const auto& object : dirty) {
            try {
                (void)object->flush();
            } catch (const StoreError& e) {
                trace::Trace::write(std::string("SharedObject ") + object->name() + " not saved: " + e.what());
            }
        }
    }

private:
    std::map<Key, std::weak_ptr<SharedObject>> live_;
};

}  // namespace platform::store
