// The split-test record: the configuration version of the last assignment and the assigned group's id.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "core/records/IPersistentData.hpp"

namespace core {
class IApplicationContext;
}
namespace platform::runtime {
class IRandomSource;
}

namespace services::splittest {

/// Stored as {"currentVersion": number, "currentGroupID": text}. parseData throws on a member that is missing or
/// not of its type, so that the records' manager keeps the text aside and stores the default.
class SplitTestData final : public core::records::IPersistentData {
public:
    static constexpr std::string_view SAVE_DATA_KEY = "SplitTest";
    static constexpr double NEVER_ASSIGNED = -1;

    explicit SplitTestData(std::shared_ptr<core::IApplicationContext> context) : context_(std::move(context)) {}

    /// Version -1, no group.
    void initialize();
    /// Nothing: the initial values are the default.
    void buildDefault() override {}
    /// The version is at least -1.
    void parseData(const nlohmann::ordered_json& json) override;
    [[nodiscard]] nlohmann::ordered_json toJson() const override;

    /// Draws a group of a configuration newer than the record; an older or equal one, or one with no group,
    /// leaves the record as it is. One draw from `random`, only when a group is drawn.
    void assignToGroup(const pugi::xml_node& config, platform::runtime::IRandomSource& random);
    void destroy() { context_.reset(); }

    [[nodiscard]] double currentVersion() const { return currentVersion_; }
    void setCurrentVersion(double value) { currentVersion_ = value; }
    [[nodiscard]] const std::string& currentGroupID() const { return currentGroupID_; }
    void setCurrentGroupID(std::string value) { currentGroupID_ = std::move(value); }

private:
    std::shared_ptr<core::IApplicationContext> context_;
    double currentVersion_ = NEVER_ASSIGNED;
    std::string currentGroupID_;
};

}  // namespace services::splittest
