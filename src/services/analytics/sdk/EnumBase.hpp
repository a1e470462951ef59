// The base of the SDK's named values (a text and an integer), and the gate that keeps an enumeration closed.
#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>

namespace services::analytics::sdk {

class EnumBase {
public:
    virtual ~EnumBase() = default;
    EnumBase(const EnumBase&) = default;
    EnumBase& operator=(const EnumBase&) = default;

    [[nodiscard]] const std::string& toString() const { return text_; }
    [[nodiscard]] std::int32_t toInt() const { return value_; }

    /// Same enumeration, same text and same integer.
    friend bool operator==(const EnumBase& a, const EnumBase& b) {
        return typeid(a) == typeid(b) && a.text_ == b.text_ && a.value_ == b.value_;
    }

protected:
    explicit EnumBase(std::string text, std::int32_t value = 0) : text_(std::move(text)), value_(value) {}

    std::string text_;
    std::int32_t value_;
};

/// Open only while an enumeration makes its own members, once, on its first use.
class EnumGate {
public:
    constexpr EnumGate() = default;

    /// Open for the lifetime of the returned guard.
    class Opening {
    public:
        explicit Opening(EnumGate& gate) : gate_(gate) { gate_.open_ = true; }
        ~Opening() { gate_.open_ = false; }
        Opening(const Opening&) = delete;
        Opening& operator=(const Opening&) = delete;

    private:
        EnumGate& gate_;
    };

    [[nodiscard]] bool isOpen() const { return open_; }

    /// Throws AnalyticsException("The enum is already created.").
    [[noreturn]] static void refuse();

private:
    bool open_ = false;
};

}  // namespace services::analytics::sdk
