// A closed set of named values (each integer 0): how a purchase ended. Members live for the run.
#pragma once

#include <string>

#include "services/analytics/sdk/EnumBase.hpp"

namespace services::analytics::sdk {

// Gives each purchase outcome one shared object that callers refer to by reference or pointer.
// Every accessor builds its member on the first call, which C++ makes thread-safe, and returns the
// same object afterwards, so a pointer such as TransactionInfo::result stays valid until static
// destruction at exit. The private constructor keeps outside code from adding further names.
class TransactionResult : public EnumBase {
public:
    [[nodiscard]] static const TransactionResult& Success();
    [[nodiscard]] static const TransactionResult& Cancel();
    [[nodiscard]] static const TransactionResult& FailPayment();
    [[nodiscard]] static const TransactionResult& FailTechnical();

private:
    explicit TransactionResult(std::string name) : EnumBase(std::move(name)) {}
};

inline const TransactionResult& TransactionResult::Success() {
    static const TransactionResult member("Success");
    return member;
}
inline const TransactionResult& TransactionResult::Cancel() {
    static const TransactionResult member("Cancel");
    return member;
}
inline const TransactionResult& TransactionResult::FailPayment() {
    static const TransactionResult member("FailPayment");
    return member;
}
inline const TransactionResult& TransactionResult::FailTechnical() {
    static const TransactionResult member("FailTechnical");
    return member;
}

}  // namespace services::analytics::sdk
