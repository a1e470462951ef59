// A small dependency-injection container: values filed by name, handed out on request. It owns what it holds.
#pragma once

#include <any>
#include <map>
#include <string>
#include <string_view>

namespace platform::runtime {

class Injector {
public:
    void map(std::string_view name, std::any value) { values_[std::string(name)] = std::move(value); }
    void unmap(std::string_view name) {
        if (auto it = values_.find(name); it != values_.end()) values_.erase(it);
    }
    [[nodiscard]] bool has(std::string_view name) const { return values_.find(name) != values_.end(); }
    /// The value filed under the name; empty when none.
    [[nodiscard]] std::any getInstance(std::string_view name) const {
        auto it = values_.find(name);
        return it == values_.end() ? std::any() : it->second;
    }
    void clear() { values_.clear(); }

private:
    std::map<std::string, std::any, std::less<>> values_;
};

}  // namespace platform::runtime
