// Serves one desktop stand-in service over a kit server at POST /<name>/<op>, locking around each request.
// The route and the handlers it mounts share the service; it lives while either does.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ext/standin/StandInService.hpp"
#include "support/kit/KitServer.hpp"

namespace kit {

class StandInRoute {
public:
    explicit StandInRoute(std::shared_ptr<platform::ext::standin::StandInService> service);

    /// The route's key on the server, for fault plans: "/<name>/" (all ops; plan key() + op for one of them).
    [[nodiscard]] std::string key() const;
    /// Serves the service on that server (replacing what was at the key).
    void mountOn(KitServer& server) const;

    /// Runs `fn(service)` under the lock the server thread takes (queueing a message, reading the state).
    template <class Fn>
    decltype(auto) withService(Fn&& fn) const {
        const std::lock_guard lock(shared_->mutex);
        return std::forward<Fn>(fn)(*shared_->service);
    }

    /// The token of an "Authorization: Bearer <token>" value; empty for any other form.
    [[nodiscard]] static std::string bearerToken(std::string_view authorization);

private:
    struct Shared {
        std::mutex mutex;
        std::shared_ptr<platform::ext::standin::StandInService> service;
    };
    static Reply answer(Shared& shared, const Recorded& request);

    std::shared_ptr<Shared> shared_;
};

}  // namespace kit
