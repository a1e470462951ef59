// The rotation of a group of variant sounds: which variant each play of the group picks.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace core::sounds {

class Queue {
public:
    /// "random" and "shuffle" start from a shuffled copy, "sequence" sorts by numeric value, anything else keeps
    /// the given order.
    Queue(std::string mainSoundName, std::vector<std::string> soundNums, std::string playBehavior = "random");

    /// The next variant's full id (group, "#", suffix): "random" draws at each call, the others cycle (and
    /// "shuffle" shuffles anew at each cycle). The group name alone when the rotation is empty.
    [[nodiscard]] std::string next();
    void destroy();

private:
    std::string mainSoundName_;
    std::vector<std::string> soundNums_;
    std::string playBehavior_;
    std::string last_;
    std::size_t cursor_ = 0;
};

}  // namespace core::sounds
