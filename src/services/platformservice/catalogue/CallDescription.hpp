// One row of the call catalogue: method path, request method, own arguments, construction parameters, values
// added at send, signed values and reply-check keys. Rows are plain data owned by CallCatalogue.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace services::platformservice::catalogue {

/// Where a value added at send comes from. A source without a value adds nothing.
enum class SendSource {
    Service,           ///< the bag's text under `key`
    ServerTime,        ///< the bag's "startServerTime" text
    Sign,              ///< appends "startServerTime" to the sign values, then the signature over them
    Argument,          ///< the own argument of the same name; `whenEmpty` stands in for a missing or empty text
    True,              ///< the flag true
    LoginWhenMe,       ///< the bag's "login" when the own argument of the same name is "me", else that argument
    LoginWhenMissing,  ///< the bag's "login" when the own argument of the same name is missing or empty
    TransactionId,     ///< the transaction step's id; also appends its text ("" for 0) to the sign values
};

/// A construction parameter: the own argument of the same name, `whenEmpty` standing in for a missing or
/// empty text.
struct ConstructionParam {
    std::string_view name;
    std::string_view whenEmpty{};
};

struct SendValue {
    std::string_view name;
    SendSource source;
    std::string_view key{};
    std::string_view whenEmpty{};
};

struct ReplyCheck {
    /// Members of Result whose texts the reply's signature covers, in order; none: not examined.
    std::vector<std::string_view> keys{};
    /// The keys are read from every row of an array Result.
    bool perRow = false;
};

struct CallDescription {
    std::string_view methodPath{};
    std::string_view requestMethod{};
    /// The own arguments of the constructor, in order.
    std::vector<std::string_view> arguments{};
    std::vector<ConstructionParam> construction{};
    /// Added by setServiceParams, in order.
    std::vector<SendValue> atSend{};
    /// Added by the transaction step once its id has come, in order.
    std::vector<SendValue> afterTransaction{};
    /// Own arguments that start the sign values, in order.
    std::vector<std::string_view> signedArguments{};
    ReplyCheck replyCheck{};

    /// The position of an own argument; throws std::logic_error for a name the row lacks.
    [[nodiscard]] std::size_t argumentIndex(std::string_view name) const;
};

}  // namespace services::platformservice::catalogue
