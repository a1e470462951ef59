// A closed set of named values (each integer 0): who the player says they are ("Gender"). Members live for the run.
#pragma once

#include <string>

#include "services/analytics/sdk/EnumBase.hpp"

namespace services::analytics::sdk {

class Gender : public EnumBase {
public:
    [[nodiscard]] static const Gender& Male();
    [[nodiscard]] static const Gender& Female();

private:
    explicit Gender(std::string name) : EnumBase(std::move(name)) {}
};

inline const Gender& Gender::Male() {
    static const Gender member("Male");
    return member;
}
inline const Gender& Gender::Female() {
    static const Gender member("Female");
    return member;
}

}  // namespace services::analytics::sdk
