// A closed set of named values (each integer 0): the kind of a viral request or response. Members live for the run.
#pragma once

#include <string>

#include "services/analytics/sdk/EnumBase.hpp"

namespace services::analytics::sdk {

// Each member is a static inside its own accessor, so it is made on that accessor's first call and
// needs no start-up order between files. The accessors are inline, so all translation units share
// the same object and its address can serve as its identity.
class ViralType : public EnumBase {
public:
    [[nodiscard]] static const ViralType& Invite();
    [[nodiscard]] static const ViralType& Gift();
    [[nodiscard]] static const ViralType& AskGift();
    [[nodiscard]] static const ViralType& Post();
    [[nodiscard]] static const ViralType& Message();
    [[nodiscard]] static const ViralType& Request();
    [[nodiscard]] static const ViralType& Count();
    [[nodiscard]] static const ViralType& News();
    [[nodiscard]] static const ViralType& Ticker();

private:
    // Private, so outside code cannot make a member from a name of its own. No integer is passed
    // to the base, so the name alone tells Invite from Gift.
    explicit ViralType(std::string name) : EnumBase(std::move(name)) {}
};

inline const ViralType& ViralType::Invite() {
    static const ViralType member("Invite");
    return member;
}
inline const ViralType& ViralType::Gift() {
    static const ViralType member("Gift");
    return member;
}
inline const ViralType& ViralType::AskGift() {
    static const ViralType member("AskGift");
    return member;
}
inline const ViralType& ViralType::Post() {
    static const ViralType member("Post");
    return member;
}
inline const ViralType& ViralType::Message() {
    static const ViralType member("Message");
    return member;
}
inline const ViralType& ViralType::Request() {
    static const ViralType member("Request");
    return member;
}
// An ordinary member whose name is "Count"; it does not give the number of members.
inline const ViralType& ViralType::Count() {
    static const ViralType member("Count");
    return member;
}
inline const ViralType& ViralType::News() {
    static const ViralType member("News");
    return member;
}
inline const ViralType& ViralType::Ticker() {
    static const ViralType member("Ticker");
    return member;
}

}  // namespace services::analytics::sdk
