/*
 * Keeps the split-test record in memory and moves it to and from JSON. The version number drives
 * everything: a draw happens only for a configuration with a higher version, so a player keeps one
 * group until a newer configuration arrives.
 */
#include "services/splittest/SplitTestData.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "core/common/Logger.hpp"
#include "platform/runtime/RandomSource.hpp"

namespace services::splittest {

void SplitTestData::initialize() {
    currentVersion_ = NEVER_ASSIGNED;
    currentGroupID_.clear();
}

void SplitTestData::parseData(const nlohmann::ordered_json& json) {
    const auto version = json.find("currentVersion");
    if (version == json.end() || !version->is_number())
        throw std::runtime_error("SplitTestData: \"currentVersion\" is missing or not a number");
    const auto group = json.find("currentGroupID");
    if (group == json.end() || !group->is_string())
        throw std::runtime_error("SplitTestData: \"currentGroupID\" is missing or not a text");
    // Both members are checked by now, so a throw leaves the record untouched. A stored 4 over the
    // initial -1 gives 4; a stored -7 gives -1.
    currentVersion_ = std::max(currentVersion_, version->get<double>());
    currentGroupID_ = group->get<std::string>();
}

nlohmann::ordered_json SplitTestData::toJson() const {
    return {{"currentVersion", currentVersion_}, {"currentGroupID", currentGroupID_}};
}

void SplitTestData::assignToGroup(const pugi::xml_node& config, platform::runtime::IRandomSource& random) {
    const double version = config.child("version").text().as_double(0);
    // A configuration without a version reads as 0, which is still newer than the initial -1.
    if (!(currentVersion_ < version)) return;
    std::vector<pugi::xml_node> groups;
    for (const auto group : config.child("groups").children("group")) groups.push_back(group);
    if (groups.empty()) {
        core::common::Logger::log("SplitTestData: the split-test configuration " + std::to_string(version) +
                                  " has no group; the stored group is kept");
        return;
    }
    currentVersion_ = version;
    const auto count = static_cast<double>(groups.size());
    // With 3 groups a draw of 0.7 gives floor(2.1) = 2, the last one; the minimum keeps a draw of
    // 1.0 inside the list.
    const auto index = std::min(groups.size() - 1, static_cast<std::size_t>(std::floor(random.next() * count)));
    currentGroupID_ = groups[index].attribute("id").value();
}

}  // namespace services::splittest
