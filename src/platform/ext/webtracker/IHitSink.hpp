// Where the web tracker's hits go: each hit is a set of named parameters for one image request, answered once
// with its outcome, possibly later on the loop. The sink keeps nothing of a hit after answering it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform::ext::webtracker {

class IHitSink {
public:
    enum class Outcome { Complete, IoError, SecurityError };
    /// In the order the tracker wrote them.
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    using Answer = std::function<void(Outcome)>;

    virtual ~IHitSink() = default;

    /// `path` is the image's address below the server the sink reaches.
    virtual void deliver(const std::string& path, const Parameters& parameters, Answer answer) = 0;
};

}  // namespace platform::ext::webtracker
