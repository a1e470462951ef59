// The service's cache of good results by call key, bounded, the least recently used going first. It shares the
// results it holds with the callbacks it answers.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "services/platformservice/calls/BaseEntity.hpp"

namespace services::platformservice::service {

class ResultCache {
public:
    static constexpr std::size_t kDefaultCapacity = 256;

    explicit ResultCache(std::size_t capacity = kDefaultCapacity);

    /// The result under the key, or null; a hit makes it the most recently used.
    [[nodiscard]] calls::ResultData find(const std::string& key);
    /// Stores the result, replacing an earlier one; the least recently used entry goes when the cache is full.
    void put(const std::string& key, calls::ResultData result);
    void erase(const std::string& key);
    void clear();
    [[nodiscard]] std::size_t size() const { return index_.size(); }
    [[nodiscard]] std::size_t capacity() const { return capacity_; }

private:
    struct Entry {
        std::string key;
        calls::ResultData result;
    };
    using List = std::list<Entry>;

    std::size_t capacity_;
    List order_;  // most recently used first
    std::unordered_map<std::string, List::iterator> index_;
};

}  // namespace services::platformservice::service
