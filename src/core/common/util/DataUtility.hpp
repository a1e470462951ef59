// Picks, shuffles and interpolation over lists; static functions that borrow the lists they are given.
#pragma once

#include <any>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/common/util/SharedRandomSource.hpp"

namespace core::common::util {

/// Lists of any kind are std::vector<std::any> (an empty any is a null entry); typed lists use the templates.
/// Every random value is one draw from SharedRandomSource, in the order the functions state.
class DataUtility {
public:
    using List = std::vector<std::any>;

    /// The i with source[i] <= value < source[i + 1]; n - 1 from the last threshold on; 0 otherwise.
    [[nodiscard]] static std::int32_t getItemIndexByBiggerValue(const std::vector<double>& source, double value);
    /// The index of the nearest element, the lowest on a tie; 0 for an empty list.
    [[nodiscard]] static std::int32_t getItemIndexByNearestValue(const std::vector<double>& source, double value);
    /// A weighted pick (weights are numbers or texts read by the number they begin with).
    [[nodiscard]] static std::int32_t getItemIndexByProbabilityArray(const List& source);
    /// The first index holding the same object or an equal value of the same kind (numbers are one kind); -1.
    [[nodiscard]] static std::int32_t getItemIndex(const std::any& item, const List& source);
    template <class T>
    [[nodiscard]] static std::int32_t getItemIndex(const T& item, const std::vector<T>& source) {
        for (std::size_t i = 0; i < source.size(); ++i) {
            if (source[i] == item) return static_cast<std::int32_t>(i);
        }
        return -1;
    }
    [[nodiscard]] static bool getBooleanByProbability(double chancePercent);
    [[nodiscard]] static std::vector<std::int32_t> getNonZeroProbabilityIndexes(const List& source);
    /// A drawn element when it is a whole number within the 32-bit range; otherwise, and for [], 0.
    [[nodiscard]] static std::int32_t getRandomInt(const List& source);
    template <class T>
    [[nodiscard]] static std::int32_t getRandomIndex(const std::vector<T>& source) {
        return source.empty() ? 0 : drawIndex(source.size());
    }
    /// None for an empty list.
    template <class T>
    [[nodiscard]] static std::optional<T> getRandomElement(const std::vector<T>& source) {
        if (source.empty()) return std::nullopt;
        return source[static_cast<std::size_t>(drawIndex(source.size()))];
    }
    /// Takes the drawn element out of the list; none for an empty list.
    template <class T>
    [[nodiscard]] static std::optional<T> spliceRandomElement(std::vector<T>& source) {
        if (source.empty()) return std::nullopt;
        const auto at = source.begin() + drawIndex(source.size());
        T element = std::move(*at);
        source.erase(at);
        return element;
    }
    /// With bRandomSign a first draw gives the sign (1 above 0.5, else -1).
    [[nodiscard]] static double random(double nMin, double nMax, bool bRandomSign = false);
    /// Sorts in place, asking randomSort for every comparison; returns the same list.
    template <class T>
    static std::vector<T>& randomizeArray(std::vector<T>& source) {
        randomMergeSort(source);
        return source;
    }
    template <class T>
    static std::vector<T>& randomizeVector(std::vector<T>& source) {
        return randomizeArray(source);
    }
    /// -1 when a draw is below 0.5, else 1.
    [[nodiscard]] static int randomSort(const std::any& a = {}, const std::any& b = {});
    /// A shuffled copy: element i swapped with element i + floor(draw * (n - i)), for every i.
    template <class T>
    [[nodiscard]] static std::vector<T> shuffleArray(const std::vector<T>& shuffleArray) {
        std::vector<T> copy = shuffleArray;
        const std::size_t n = copy.size();
        for (std::size_t i = 0; i < n; ++i) {
            const auto j = i + static_cast<std::size_t>(drawIndex(n - i));
            std::swap(copy[i], copy[j]);
        }
        return copy;
    }
    /// For every index of aFrom; a missing aTo element gives NaN.
    [[nodiscard]] static std::vector<double> getArrayItemsByPercent(const std::vector<double>& aFrom,
                                                                    const std::vector<double>& aTo, double nPercentage);
    [[nodiscard]] static double getValueByPercent(double nFrom, double nTo, double nPercentage);
    /// "key=value" + separator for each key in order; a null value is "null".
    [[nodiscard]] static std::string objectToString(const nlohmann::ordered_json& data,
                                                    const std::string& separator = ";");
    /// In place; the first row's length is the width, missing cells come out null, extra cells are dropped.
    static void transpose2dArray(std::vector<List>& array2D);
    /// destroy() on every element in order, then empties the list.
    template <class P>
    static void destroyVectorAndElements(std::vector<P>& vector) {
        for (auto& element : vector) {
            if (element) element->destroy();
        }
        vector.clear();
    }

    /// A value read as a number: numbers as they are, texts by the number they begin with, else NaN.
    [[nodiscard]] static double toNumber(const std::any& value);

private:
    [[nodiscard]] static std::int32_t drawIndex(std::size_t length) {
        return static_cast<std::int32_t>(std::floor(SharedRandomSource::next() * static_cast<double>(length)));
    }
    // A merge sort: whatever the comparison answers, it reads and writes only inside the list.
    template <class T>
    static void randomMergeSort(std::vector<T>& list) {
        const std::size_t n = list.size();
        std::vector<T> buffer(n);
        for (std::size_t width = 1; width < n; width *= 2) {
            for (std::size_t lo = 0; lo < n; lo += 2 * width) {
                const std::size_t mid = std::min(lo + width, n);
                const std::size_t hi = std::min(lo + 2 * width, n);
                std::size_t a = lo;
                std::size_t b = mid;
                std::size_t out = lo;
                while (a < mid && b < hi)
                    buffer[out++] = randomSort() > 0 ? std::move(list[b++]) : std::move(list[a++]);
                while (a < mid) buffer[out++] = std::move(list[a++]);
                while (b < hi) buffer[out++] = std::move(list[b++]);
            }
            list.swap(buffer);
        }
    }
};

}  // namespace core::common::util
