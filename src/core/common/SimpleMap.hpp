// An insertion-ordered map from text keys to values with linear lookup; a missing key reads as V{}.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace core::common {

template <class V>
class SimpleMap {
public:
    /// Sets the value; a present key keeps its place. Returns true when the key was present.
    bool put(std::string_view key, V value) {
        if (auto i = indexOf(key); i != npos) {
            values_[i] = std::move(value);
            return true;
        }
        keys_.emplace_back(key);
        values_.push_back(std::move(value));
        return false;
    }

    /// The value, or V{} (null) when the key is missing.
    [[nodiscard]] V get(std::string_view key) const {
        auto i = indexOf(key);
        return i == npos ? V{} : values_[i];
    }

    /// The stored value in place, or null when the key is missing.
    [[nodiscard]] const V* find(std::string_view key) const {
        auto i = indexOf(key);
        return i == npos ? nullptr : &values_[i];
    }
    [[nodiscard]] V* find(std::string_view key) {
        auto i = indexOf(key);
        return i == npos ? nullptr : &values_[i];
    }

    /// Takes the pair out; later pairs move up one place. Returns true when a pair was removed.
    bool remove(std::string_view key) {
        auto i = indexOf(key);
        if (i == npos) return false;
        keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
        values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }

    [[nodiscard]] int getKeysCount() const { return static_cast<int>(keys_.size()); }

    /// The key at a place counted from 0; the place must be below the count.
    [[nodiscard]] const std::string& getKeyAt(int position) const {
        if (position < 0 || static_cast<std::size_t>(position) >= keys_.size())
            throw std::out_of_range("SimpleMap::getKeyAt: position out of range");
        return keys_[static_cast<std::size_t>(position)];
    }
    [[nodiscard]] const V& getValueAt(int position) const {
        if (position < 0 || static_cast<std::size_t>(position) >= values_.size())
            throw std::out_of_range("SimpleMap::getValueAt: position out of range");
        return values_[static_cast<std::size_t>(position)];
    }

    void clear() {
        keys_.clear();
        values_.clear();
    }

    [[nodiscard]] const std::vector<std::string>& keys() const { return keys_; }
    [[nodiscard]] const std::vector<V>& values() const { return values_; }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    [[nodiscard]] std::size_t indexOf(std::string_view key) const {
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i] == key) return i;
        return npos;
    }

    std::vector<std::string> keys_;
    std::vector<V> values_;
};

}  // namespace core::common
