/*
 * Keeps results in a list ordered by last use, with a map from key to list position, so lookup,
 * refresh and eviction need no scan. Both containers must always hold the same keys.
 */
#include "services/platformservice/service/ResultCache.hpp"

#include <algorithm>

namespace services::platformservice::service {

// At least 1, so put never evicts from an empty list.
ResultCache::ResultCache(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

calls::ResultData ResultCache::find(const std::string& key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    // Splicing moves the node without invalidating its iterator, so index_ stays correct.
    order_.splice(order_.begin(), order_, it->second);
    return it->second->result;
}

void ResultCache::put(const std::string& key, calls::ResultData result) {
    if (const auto it = index_.find(key); it != index_.end()) {
        it->second->result = std::move(result);
        order_.splice(order_.begin(), order_, it->second);
        return;
    }
    if (index_.size() >= capacity_) {
        // The index entry goes first because its key is read from the list node. With capacity 2,
        // after put a, put b and find a, putting c drops b.
        index_.erase(order_.back().key);
        order_.pop_back();
    }
    order_.push_front(Entry{key, std::move(result)});
    index_.emplace(key, order_.begin());
}

void ResultCache::erase(const std::string& key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return;
    order_.erase(it->second);
    index_.erase(it);
}

void ResultCache::clear() {
    index_.clear();
    order_.clear();
}

}  // namespace services::platformservice::service
