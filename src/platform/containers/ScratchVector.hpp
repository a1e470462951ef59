// A vector lent for the length of a scope from a free list of its element type, so that code making a
// temporary list every frame reuses the room of earlier ones instead of allocating.
#pragma once

#include <vector>

namespace platform::containers {

/// Empty when it is made; cleared and given back to its thread's free list when it goes. Scopes may nest
/// (each takes a vector of its own), and elements may make and drop scratch vectors while they are destroyed.
/// The free list holds as many vectors as were ever lent at once, each with the largest room it needed.
template <class T>
class ScratchVector {
public:
    ScratchVector() : items_(take()) {}
    ~ScratchVector() { giveBack(std::move(items_)); }
    ScratchVector(const ScratchVector&) = delete;
    ScratchVector& operator=(const ScratchVector&) = delete;

    [[nodiscard]] std::vector<T>& operator*() noexcept { return items_; }
    [[nodiscard]] std::vector<T>* operator->() noexcept { return &items_; }

private:
    static std::vector<std::vector<T>>& freeList() {
        thread_local std::vector<std::vector<T>> list;
        return list;
    }
    static std::vector<T> take() {
        auto& list = freeList();
        if (list.empty()) return {};
        std::vector<T> items = std::move(list.back());
        list.pop_back();
        return items;
    }
    static void giveBack(std::vector<T> items) noexcept {
        items.clear();  // elements may lend and give back scratch vectors of their own here
        if (items.capacity() == 0) return;
        try {
            freeList().push_back(std::move(items));
        } catch (...) {  // no room for it: it is simply freed
        }
    }

    std::vector<T> items_;
};

}  // namespace platform::containers
