// One request the player has received, read from the social network's request object (outside input).
#pragma once

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace services::social::requests {

// The accessors return references into the object, so those last no longer than it does. Erasing a
// request from the manager's list also shifts the ones behind it, so copy an id that must survive
// a deletion.
class RequestResult {
public:
    // Both parts stay text; in the plain list form the value is "1" for each key. Equality
    // compares both.
    struct Gift {
        std::string key;
        std::string value;
        bool operator==(const Gift&) const = default;
    };
    /// A longer data text is not read.
    static constexpr std::size_t kMaxDataBytes = 1024;

    RequestResult() = default;
    /// Reads the members it knows; an absent or ill-typed member leaves its field empty.
    explicit RequestResult(const nlohmann::ordered_json& request);

    [[nodiscard]] const std::string& applicationId() const { return _applicationId; }
    [[nodiscard]] const std::string& applicationName() const { return _applicationName; }
    [[nodiscard]] const std::string& applicationNameSpace() const { return _applicationNameSpace; }
    [[nodiscard]] const std::string& createdTime() const { return _createdTime; }
    [[nodiscard]] const std::string& fromId() const { return _fromId; }
    [[nodiscard]] const std::string& fromName() const { return _fromName; }
    [[nodiscard]] const std::string& requestId() const { return _requestId; }
    [[nodiscard]] const std::string& requestMessage() const { return _requestMessage; }
    [[nodiscard]] const std::string& toId() const { return _toId; }
    [[nodiscard]] const std::string& toName() const { return _toName; }
    [[nodiscard]] const std::string& type() const { return _type; }
    // Holds the name=value pairs of the data text, "type" and "list" included, plus a derived
    // "gifts" entry when the list has the plain comma form.
    [[nodiscard]] const std::map<std::string, std::string>& customData() const { return _customData; }
    [[nodiscard]] const std::vector<Gift>& gifts() const { return _gifts; }

private:
    // Expects _data to be set; when that is empty, type, customData and gifts stay empty.
    void parseData();

    std::string _applicationId;
    std::string _applicationName;
    std::string _applicationNameSpace;
    std::string _createdTime;
    std::string _data;
    std::string _fromId;
    std::string _fromName;
    std::string _requestId;
    std::string _requestMessage;
    std::string _toId;
    std::string _toName;
    std::string _type;
    std::map<std::string, std::string> _customData;
    std::vector<Gift> _gifts;
};

}  // namespace services::social::requests
