/*
 * Turns a JSON description into SkeletonData, checking it on the way and resolving names to
 * indices. Text goes through parse to fromJson, which has a Reader walk the armatures. Within
 * each, bones are read first, then slots, then animations, because slots refer to bones and
 * animations refer to both. The first fault throws a ParseError that starts with the path of names
 * kept in where_; fromJson turns it into a null result with a message, so a caller gets the
 * complete data or none.
 */
#include "platform/skeleton/SkeletonParser.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace platform::skeleton {

namespace {

using nlohmann::json;

// Carries a message from the nested readers straight up to fromJson, which catches it.
class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

/// Reads one description, keeping the path of names for messages.
class Reader {
public:
    SkeletonData read(const json& root) {
        if (!root.is_object()) fail("the description is not a JSON object");
        SkeletonData data;
        data.name = optionalString(root, "name", "");
        const json& armatures = requiredArray(root, "armatures");
        for (const auto& a : armatures) {
            ArmatureData armature = readArmature(a);
            // readArmature has cleared where_ by now, so the message has to name the armature
            // itself.
            if (data.armature(armature.name) != nullptr) fail("armature " + inQuotes(armature.name) + " appears twice");
            data.armatures.push_back(std::move(armature));
        }
        return data;
    }

private:
    // Being noreturn, it lets the callers use an iterator or value right after their check. A full
    // message reads like: armature "hero": bone "arm": unknown parent "body".
    [[noreturn]] void fail(const std::string& message) const { throw ParseError(where_ + message); }

    // The reference points into the caller's JSON document and lasts only as long as that does. A
    // value that is not an object has no keys to find, so it fails as a missing list.
    const json& requiredArray(const json& object, const char* key) {
        auto it = object.find(key);
        if (it == object.end()) fail(std::string("missing \"") + key + "\"");
        if (!it->is_array()) fail(std::string("\"") + key + "\" is not a list");
        return *it;
    }
    // Readers of named entries call this first, so its object check covers the optional reads that
    // follow on the same entry. An empty text is accepted.
    std::string requiredString(const json& object, const char* key) {
        if (!object.is_object()) fail("an entry is not a JSON object");
        auto it = object.find(key);
        if (it == object.end()) fail(std::string("missing \"") + key + "\"");
        if (!it->is_string()) fail(std::string("\"") + key + "\" is not a text");
        return it->get<std::string>();
    }
    std::string optionalString(const json& object, const char* key, const char* fallback) {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (!it->is_string()) fail(std::string("\"") + key + "\" is not a text");
        return it->get<std::string>();
    }
    // The fallback stands in only for an absent key; a null or a text under the key is an error.
    // Rejecting non-finite values here keeps NaN out of the comparisons made later, such as the
    // order of key times.
    double number(const json& object, const char* key, double fallback) {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (!it->is_number()) fail(std::string("\"") + key + "\" is not a number");
        const double v = it->get<double>();
        if (!std::isfinite(v)) fail(std::string("\"") + key + "\" is not finite");
        return v;
    }
    // A number written as 1.0 is a floating-point value in JSON and is refused.
    int integer(const json& object, const char* key, int fallback) {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (!it->is_number_integer()) fail(std::string("\"") + key + "\" is not a whole number");
        // Non-negative numbers from parsed text are stored as unsigned, so they are compared as
        // unsigned. Read as signed, 18446744073709551615 would wrap to -1 and pass as a display
        // index.
        const bool fits = it->is_number_unsigned()
                              ? it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                              : it->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                    it->get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) fail(std::string("\"") + key + "\" is out of range: " + it->dump());
        return static_cast<int>(it->get<std::int64_t>());
    }
    std::uint32_t color(const json& object, const char* key, std::uint32_t fallback) {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        // A value that is not a text becomes an empty optional, so it shares the message for a
        // badly written colour; the plain number 16711680 is refused too.
        const auto c = it->is_string() ? SkeletonParser::parseColor(it->get<std::string>()) : std::nullopt;
        if (!c) fail(std::string("\"") + key + R"(" is not a colour "#RRGGBB")");
        return *c;
    }
    // Angles are in degrees in the description and in radians in the data: 90 becomes about
    // 1.5708. With no keys at all the result is the identity transform.
    Transform transform(const json& object) {
        Transform t;
        t.x = number(object, "x", 0);
        t.y = number(object, "y", 0);
        t.rotation = number(object, "rotation", 0) * std::numbers::pi / 180;
        t.scaleX = number(object, "scaleX", 1);
        t.scaleY = number(object, "scaleY", 1);
        return t;
    }

    ArmatureData readArmature(const json& a) {
        where_.clear();
        ArmatureData armature;
        armature.name = requiredString(a, "name");
        // Kept apart from where_ so that the path can be set back to the armature after each bone,
        // slot and animation.
        const std::string prefix = "armature " + inQuotes(armature.name) + ": ";
        where_ = prefix;
        for (const auto& b : requiredArray(a, "bones")) {
            BoneData bone;
            bone.name = requiredString(b, "name");
            where_ = prefix + "bone " + inQuotes(bone.name) + ": ";
            if (armature.boneIndex(bone.name) >= 0) fail("appears twice");
            const std::string parent = optionalString(b, "parent", "");
            if (!parent.empty()) {
                // Only bones already read are searched, which is what puts parents before children
                // in the list and rules out cycles and a bone that is its own parent. An "arm"
                // listed ahead of its parent "body" fails here. An absent or empty parent leaves
                // -1, a root.
                bone.parent = armature.boneIndex(parent);
                if (bone.parent < 0)
                    fail("unknown parent " + inQuotes(parent) + " (a parent comes before its children)");
            }
            bone.setup = transform(b);
            armature.bones.push_back(std::move(bone));
            // Without this, a fault in the next entry before its name is known would be reported
            // under this bone.
            where_ = prefix;
        }
        if (a.contains("slots")) {
            for (const auto& s : requiredArray(a, "slots")) armature.slots.push_back(readSlot(s, armature, prefix));
        }
        if (a.contains("animations")) {
            for (const auto& an : requiredArray(a, "animations")) {
                AnimationData animation = readAnimation(an, armature, prefix);
                if (armature.animation(animation.name) != nullptr)
                    fail("animation " + inQuotes(animation.name) + " appears twice");
                armature.animations.push_back(std::move(animation));
            }
        }
        where_.clear();
        return armature;
    }

    SlotData readSlot(const json& s, const ArmatureData& armature, const std::string& prefix) {
        SlotData slot;
        slot.name = requiredString(s, "name");
        where_ = prefix + "slot " + inQuotes(slot.name) + ": ";
        if (armature.slotIndex(slot.name) >= 0) fail("appears twice");
        const std::string bone = requiredString(s, "bone");
        slot.bone = armature.boneIndex(bone);
        if (slot.bone < 0) fail("unknown bone " + inQuotes(bone));
        if (s.contains("displays")) {
            for (const auto& d : requiredArray(s, "displays")) {
                DisplayData display;
                display.image = requiredString(d, "image");
                display.transform = transform(d);
                // Left unset when absent rather than given a default, because the centre depends
                // on the picture's size, which is known only when ArmatureFactory has the texture.
                if (d.contains("pivotX")) display.pivotX = number(d, "pivotX", 0);
                if (d.contains("pivotY")) display.pivotY = number(d, "pivotY", 0);
                slot.displays.push_back(std::move(display));
            }
        }
        // A slot without displays defaults to -1, since 0 would fail the range test below.
        slot.displayIndex = integer(s, "displayIndex", slot.displays.empty() ? -1 : 0);
        // With three displays, -1 to 2 pass. The size is cast to int because in an unsigned
        // comparison -1 would turn into a huge number and be refused.
        if (slot.displayIndex < -1 || slot.displayIndex >= static_cast<int>(slot.displays.size())) {
            fail("display index " + std::to_string(slot.displayIndex) + " is out of range");
        }
        slot.color = color(s, "color", 0xFFFFFF);
        slot.alpha = number(s, "alpha", 1);
        where_ = prefix;
        return slot;
    }

    // Reads one track of keys, with readValue taking the value out of each key. An absent track
    // gives an empty list. duration is raised to the latest key time seen and is never lowered, so
    // passing the same variable to several tracks collects their common end.
    template <class V, class ReadValue>
    std::vector<Key<V>> keys(const json& owner, const char* track, double& duration, ReadValue readValue) {
        std::vector<Key<V>> out;
        if (!owner.contains(track)) return out;
        const std::string outer = where_;
        where_ = outer + "track " + inQuotes(track) + ": ";
        for (const auto& k : requiredArray(owner, track)) {
            if (!k.is_object()) fail("a key is not a JSON object");
            Key<V> key;
            key.time = number(k, "time", 0);
            if (key.time < 0) fail("a key has a negative time");
            // Equal times are refused as well: 0, 0.5, 0.5 fails at the third key. Neighbouring
            // keys are therefore always some time apart.
            if (!out.empty() && key.time <= out.back().time) fail("keys are not in increasing time order");
            const std::string easeName = optionalString(k, "ease", "linear");
            const auto ease = tween::easeByName(easeName);
            if (!ease) fail("unknown easing " + inQuotes(easeName));
            key.ease = *ease;
            key.value = readValue(k);
            duration = std::max(duration, key.time);
            out.push_back(key);
        }
        // Reached only on success. After a failure the path stays as it was, which does no harm
        // because each fromJson call makes its own Reader.
        where_ = outer;
        return out;
    }

    // Expects the armature's bones and slots to be complete, since the tracks are resolved to
    // their indices and checked against their displays.
    AnimationData readAnimation(const json& an, const ArmatureData& armature, const std::string& prefix) {
        AnimationData animation;
        animation.name = requiredString(an, "name");
        const std::string here = prefix + "animation " + inQuotes(animation.name) + ": ";
        where_ = here;
        animation.playTimes = integer(an, "playTimes", 1);
        // 0 is allowed and means endless play. A negative count has a meaning only in
        // Armature::play, where it selects the count stored here.
        if (animation.playTimes < 0) fail("\"playTimes\" is negative");
        // Shared by the bone and slot tracks below, so it ends as the time of the last key in the
        // whole animation.
        double lastKey = 0;
        if (auto it = an.find("bones"); it != an.end()) {
            if (!it->is_object()) fail("\"bones\" is not an object of bone names");
            // A JSON object holds one value per name, so a bone gets at most one timeline in an
            // animation.
            for (const auto& [boneName, tracks] : it->items()) {
                where_ = here + "bone " + inQuotes(boneName) + ": ";
                BoneTimeline timeline;
                timeline.bone = armature.boneIndex(boneName);
                if (timeline.bone < 0) fail("unknown bone");
                if (!tracks.is_object()) fail("the tracks are not a JSON object");
                // Values left out of a key mean no change from the setup pose: 0 for translation
                // and rotation, which are added, and 1 for scale, which multiplies.
                timeline.translate = keys<Vec2>(tracks, "translate", lastKey, [this](const json& k) {
                    return Vec2{number(k, "x", 0), number(k, "y", 0)};
                });
                timeline.rotate = keys<double>(tracks, "rotate", lastKey, [this](const json& k) {
                    return number(k, "angle", 0) * std::numbers::pi / 180;
                });
                timeline.scale = keys<Vec2>(tracks, "scale", lastKey, [this](const json& k) {
                    return Vec2{number(k, "x", 1), number(k, "y", 1)};
                });
                animation.bones.push_back(std::move(timeline));
            }
        }
        if (auto it = an.find("slots"); it != an.end()) {
            if (!it->is_object()) fail("\"slots\" is not an object of slot names");
            for (const auto& [slotName, tracks] : it->items()) {
                where_ = here + "slot " + inQuotes(slotName) + ": ";
                SlotTimeline timeline;
                timeline.slot = armature.slotIndex(slotName);
                if (timeline.slot < 0) fail("unknown slot");
                if (!tracks.is_object()) fail("the tracks are not a JSON object");
                // The reference stays valid because no slot is added while animations are read.
                const auto& slot = armature.slots[static_cast<std::size_t>(timeline.slot)];
                timeline.alpha =
                    keys<double>(tracks, "alpha", lastKey, [this](const json& k) { return number(k, "value", 1); });
                timeline.color = keys<std::uint32_t>(tracks, "color", lastKey,
                                                     [this](const json& k) { return color(k, "value", 0xFFFFFF); });
                // The index is checked against this slot's own displays. For a slot without
                // displays only -1 passes, so a key that leaves out its value, and so means 0,
                // fails there.
                timeline.display = keys<int>(tracks, "display", lastKey, [this, &slot](const json& k) {
                    const int index = integer(k, "value", 0);
                    if (index < -1 || index >= static_cast<int>(slot.displays.size())) {
                        fail("display index " + std::to_string(index) + " is out of range");
                    }
                    return index;
                });
                animation.slots.push_back(std::move(timeline));
            }
        }
        where_ = here;
        // Without a duration the animation ends at its last key: rotation keys up to 0.8 and alpha
        // keys up to 1.2 give 1.2 seconds. With no keys either, it is 0.
        animation.duration = number(an, "duration", lastKey);
        if (animation.duration < 0) fail("\"duration\" is negative");
        where_ = prefix;
        return animation;
    }

    // Prefix for messages, either empty or ending in a colon and a space. Each reader that extends
    // it sets it back before returning.
    std::string where_;
};

}  // namespace

// Needs exactly a # and six hexadecimal digits in either case: "#FF8000" gives 0xFF8000, while the
// short form "#F80" gives nothing.
std::optional<std::uint32_t> SkeletonParser::parseColor(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    std::uint32_t value = 0;
    const char* first = text.data() + 1;
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, value, 16);
    // The conversion stops at the first character that is not a digit, so "#12345G" yields a value
    // but leaves ptr short of the end.
    if (ec != std::errc{} || ptr != last) return std::nullopt;
    return value;
}

// Handles only syntax errors itself; faults in the content are reported by fromJson, whose
// messages lack the "not valid JSON" part.
SkeletonParseResult SkeletonParser::parse(std::string_view text) {
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {  // a syntax error, or a number beyond a double's range
        return {nullptr, std::string("skeleton data: not valid JSON: ") + e.what()};
    }
    return fromJson(root);
}

SkeletonParseResult SkeletonParser::fromJson(const nlohmann::json& description) {
    try {
        Reader reader;
        return {std::make_shared<const SkeletonData>(reader.read(description)), {}};
    } catch (const ParseError& e) {
        return {nullptr, std::string("skeleton data: ") + e.what()};
    } catch (const nlohmann::json::exception& e) {
        // Errors thrown by the JSON library during reading end up as a message too, though without
        // the path of names.
        return {nullptr, std::string("skeleton data: ") + e.what()};
    }
}

}  // namespace platform::skeleton
