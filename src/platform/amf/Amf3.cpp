/*
 * Turns values into AMF 3 bytes and back, and compares them by content. The encoder walks a value
 * depth first, writing a marker byte and any payload; the decoder reads in the same order and
 * refuses markers it has no value for. Both number strings, objects and traits as they meet them
 * and send a repeat as an index, so the two sides must add table entries in the same order. The
 * tables last for one top-level value. Decoding failures come back as text in the result, while
 * exceeded encoding limits throw.
 */
#include "platform/amf/Amf3.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace platform::amf {

namespace {

// The decoder knows kXmlDocument, kDate, kArray, kXml and kByteArray only by name, so that its
// error can say what it met; the encoder writes none of them.
enum Marker : std::uint8_t {
    kUndefined = 0x00,
    kNull = 0x01,
    kFalse = 0x02,
    kTrue = 0x03,
    kInteger = 0x04,
    kDouble = 0x05,
    kString = 0x06,
    kXmlDocument = 0x07,
    kDate = 0x08,
    kArray = 0x09,
    kObject = 0x0A,
    kXml = 0x0B,
    kByteArray = 0x0C,
};

constexpr std::uint32_t kU29Max = 0x1FFFFFFF;
// Range of a 29-bit signed integer, -268435456 to 268435455; write() sends numbers outside it as
// doubles.
constexpr std::int32_t kIntMin = -(1 << 28);
constexpr std::int32_t kIntMax = (1 << 28) - 1;
// Reference and length fields keep one or two flag bits below the value.
constexpr std::uint32_t kMaxInlineLength = kU29Max >> 1;
constexpr std::uint32_t kMaxSealedCount = kU29Max >> 4;

const Value kUndefinedValue{};

using PairSet = std::set<std::pair<const Object*, const Object*>>;

bool sameValue(const Value& a, const Value& b, PairSet& assumed);

// Compares class names, then members pairwise in stored order, so the same members in another
// order make two objects unequal.
bool sameObject(const Object* a, const Object* b, PairSet& assumed) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    // A pair under comparison is taken as equal, so shared and cyclic graphs end.
    if (!assumed.emplace(a, b).second) return true;
    if (a->className != b->className || a->members.size() != b->members.size()) return false;
    for (std::size_t i = 0; i < a->members.size(); ++i) {
        if (a->members[i].first != b->members[i].first) return false;
        // A difference returns false through every caller, so a pair assumed equal too early
        // cannot hide it.
        if (!sameValue(a->members[i].second, b->members[i].second, assumed)) return false;
    }
    return true;
}

// Objects compare by content, everything else by the variant, where the held type counts too:
// integer 1 differs from double 1.0, and a NaN differs from itself.
bool sameValue(const Value& a, const Value& b, PairSet& assumed) {
    const Object* oa = a.object();
    const Object* ob = b.object();
    if (oa != nullptr || ob != nullptr) return oa != nullptr && ob != nullptr && sameObject(oa, ob, assumed);
    return a.data() == b.data();
}

// ---- encoding ----

class Encoder {
public:
    std::string out;

    // Picks the write() overload by the held type; objects call back here for their members, which
    // makes the walk recursive.
    void value(const Value& v) {
        std::visit([this](const auto& x) { write(x); }, v.data());
    }

private:
    std::unordered_map<std::string, std::uint32_t> strings_;
    // Keyed by address: two equal but separate objects are both written in full, and only a shared
    // one becomes a reference.
    std::unordered_map<const Object*, std::uint32_t> objects_;
    std::unordered_map<std::string, std::uint32_t> traits_;

    void byte(std::uint8_t b) { out.push_back(static_cast<char>(b)); }

    // Writes the high bits first, 7 per byte, with the top bit set while more bytes follow; a
    // fourth byte carries 8 bits and no flag. 300 gives 0x82 0x2C, as 300 >> 7 is 2 and 300 & 0x7F
    // is 0x2C. v must not exceed kU29Max, since four bytes have no room for more.
    void u29(std::uint32_t v) {
        if (v < 0x80) {
            byte(static_cast<std::uint8_t>(v));
        } else if (v < 0x4000) {
            byte(static_cast<std::uint8_t>((v >> 7) | 0x80));
            byte(static_cast<std::uint8_t>(v & 0x7F));
        } else if (v < 0x200000) {
            byte(static_cast<std::uint8_t>((v >> 14) | 0x80));
            byte(static_cast<std::uint8_t>(((v >> 7) & 0x7F) | 0x80));
            byte(static_cast<std::uint8_t>(v & 0x7F));
        } else {
            byte(static_cast<std::uint8_t>((v >> 22) | 0x80));
            byte(static_cast<std::uint8_t>(((v >> 15) & 0x7F) | 0x80));
            byte(static_cast<std::uint8_t>(((v >> 8) & 0x7F) | 0x80));
            byte(static_cast<std::uint8_t>(v & 0xFF));
        }
    }

    static std::uint32_t reference(std::size_t index) {
        if (index > kMaxInlineLength) throw std::length_error("AMF 3: too many references");
        return static_cast<std::uint32_t>(index);
    }

    // A string without marker: class names, member names and string values.
    void text(const std::string& s) {
        // The byte is the header of an inline text of length 0. Empty texts stay out of the table
        // here and in the decoder, or later indexes would differ.
        if (s.empty()) {
            byte(0x01);
            return;
        }
        if (auto found = strings_.find(s); found != strings_.end()) {
            u29(found->second << 1);
            return;
        }
        if (s.size() > kMaxInlineLength) throw std::length_error("AMF 3: a string longer than 2^28 - 1 bytes");
        // A set low bit means the bytes follow: "abc" gets the header 3 << 1 | 1 = 7, and its
        // repeat from index 0 gets 0.
        u29((static_cast<std::uint32_t>(s.size()) << 1) | 1);
        out += s;
        strings_.emplace(s, reference(strings_.size()));
    }

    void write(const Undefined&) { byte(kUndefined); }
    void write(std::nullptr_t) { byte(kNull); }
    void write(bool b) { byte(b ? kTrue : kFalse); }

    void write(std::int32_t i) {
        if (i < kIntMin || i > kIntMax) {
            write(static_cast<double>(i));
            return;
        }
        byte(kInteger);
        // Masking keeps the low 29 bits of the two's complement, so -1 becomes 0x1FFFFFFF and is
        // sent as four 0xFF bytes.
        u29(static_cast<std::uint32_t>(i) & kU29Max);
    }

    void write(double d) {
        byte(kDouble);
        const auto bits = std::bit_cast<std::uint64_t>(d);
        for (int shift = 56; shift >= 0; shift -= 8) byte(static_cast<std::uint8_t>(bits >> shift));
    }

    void write(const std::string& s) {
        byte(kString);
        text(s);
    }

    // The size in front keeps the parts apart: without it the names "ab", "c" and "a", "bc" would
    // give one key and share the wrong traits.
    static void appendKeyPart(std::string& key, const std::string& part) {
        const std::uint64_t size = part.size();
        key.append(reinterpret_cast<const char*>(&size), sizeof size);
        key += part;
    }

    void write(const std::shared_ptr<const Object>& object) {
        if (!object) {
            write(nullptr);
            return;
        }
        byte(kObject);
        if (auto found = objects_.find(object.get()); found != objects_.end()) {
            u29(found->second << 1);
            return;
        }
        // Listed before its members, so an object met again inside itself becomes a reference.
        objects_.emplace(object.get(), reference(objects_.size()));

        // Anonymous objects are dynamic, unless a member has no name: the empty name ends dynamic members, so
        // those are written sealed.
        const bool dynamic =
            object->className.empty() && std::none_of(object->members.begin(), object->members.end(),
                                                      [](const auto& member) { return member.first.empty(); });
        // The key covers what the traits say. Dynamic traits carry no member names, so all
        // anonymous dynamic objects share one entry; sealed ones share only with the same class
        // and the same names in the same order.
        std::string key(1, dynamic ? 'd' : 's');
        appendKeyPart(key, object->className);
        if (!dynamic) {
            for (const auto& member : object->members) appendKeyPart(key, member.first);
        }
        if (auto found = traits_.find(key); found != traits_.end()) {
            u29((found->second << 2) | 0x01);
        } else {
            if (dynamic) {
                u29(0x0B);  // inline traits, dynamic, no sealed members
            } else {
                if (object->members.size() > kMaxSealedCount)
                    throw std::length_error("AMF 3: too many members in a typed object");
                // Low bits 0011 mean inline object, inline traits, not externalizable, not
                // dynamic; two members give 2 << 4 | 3 = 0x23.
                u29((static_cast<std::uint32_t>(object->members.size()) << 4) | 0x03);
            }
            text(object->className);
            if (!dynamic) {
                for (const auto& member : object->members) text(member.first);
            }
            traits_.emplace(std::move(key), reference(traits_.size()));
        }

        if (dynamic) {
            for (const auto& [name, member] : object->members) {
                text(name);
                value(member);
            }
            byte(0x01);
        } else {
            // Values alone, in the order of the names in the traits, because the decoder pairs
            // them by position.
            for (const auto& member : object->members) value(member.second);
        }
    }
};

// ---- decoding ----

struct Traits {
    std::string className;
    bool dynamic = false;
    std::vector<std::string> sealed;
};

struct Failure {
    std::string text;
};

std::string hexByte(std::uint8_t b) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[b >> 4] + kDigits[b & 0x0F];
}

class Decoder {
public:
    Decoder(std::string_view bytes, const DecodeLimits& limits) : bytes_(bytes), limits_(limits) {
        // Texts copied out of the string table count against a budget, so references cannot multiply memory.
        const std::size_t cap = std::numeric_limits<std::size_t>::max() / 8;
        // The budget is eight times maxBytes, or the largest size_t where that product would
        // overflow.
        textCap_ = limits.maxBytes > cap ? std::numeric_limits<std::size_t>::max() : limits.maxBytes * 8;
        textBudget_ = textCap_;
    }

    [[nodiscard]] bool atEnd() const { return pos_ >= bytes_.size(); }

    /// One top-level value with fresh reference tables.
    Value topLevel() {
        // The text budget is not refilled here, so it covers all the values of one buffer
        // together.
        strings_.clear();
        objects_.clear();
        traits_.clear();
        return value(0);
    }

private:
    std::string_view bytes_;
    DecodeLimits limits_;
    std::size_t pos_ = 0;
    std::size_t textCap_ = 0;
    std::size_t textBudget_ = 0;
    std::vector<std::string> strings_;
    std::vector<std::shared_ptr<const Object>> objects_;  // null while the object is being read
    std::vector<Traits> traits_;

    [[noreturn]] void fail(std::string why, std::size_t at) const {
        throw Failure{std::move(why) + " at byte " + std::to_string(at)};
    }

    // Cannot wrap below zero, because each advance of pos_ is checked against the size first.
    [[nodiscard]] std::size_t left() const { return bytes_.size() - pos_; }

    std::uint8_t byte() {
        if (atEnd()) fail("cut short", pos_);
        return static_cast<std::uint8_t>(bytes_[pos_++]);
    }

    // Undoes Encoder::u29(): 0x82 0x2C gives 2 << 7 | 0x2C = 300. A fourth byte is taken whole, so
    // the result never exceeds kU29Max.
    std::uint32_t u29() {
        std::uint32_t v = 0;
        for (int i = 0; i < 3; ++i) {
            const std::uint8_t b = byte();
            v = (v << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) return v;
        }
        return (v << 8) | byte();
    }

    void spend(std::size_t size, std::size_t at) {
        if (size > textBudget_) fail("repeated texts past " + std::to_string(textCap_) + " bytes", at);
        textBudget_ -= size;
    }

    std::string text() {
        const std::size_t at = pos_;
        const std::uint32_t header = u29();
        if ((header & 1) == 0) {
            const std::uint32_t index = header >> 1;
            if (index >= strings_.size())
                fail("string reference " + std::to_string(index) + " out of range (" + std::to_string(strings_.size()) +
                         " strings)",
                     at);
            spend(strings_[index].size(), at);
            return strings_[index];
        }
        const std::uint32_t length = header >> 1;
        // Checked before the copy, so a false length costs no memory.
        if (length > left())
            fail("string length " + std::to_string(length) + " beyond the " + std::to_string(left()) + " bytes left",
                 at);
        std::string s(bytes_.substr(pos_, length));
        pos_ += length;
        if (!s.empty()) strings_.push_back(s);
        return s;
    }

    double readDouble() {
        if (left() < 8) fail("cut short in a double", pos_);
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = (bits << 8) | static_cast<std::uint8_t>(bytes_[pos_++]);
        return std::bit_cast<double>(bits);
    }

    static const char* unsupportedName(std::uint8_t marker) {
        switch (marker) {
            case kXmlDocument:
                return "XML document";
            case kDate:
                return "date";
            case kArray:
                return "array";
            case kXml:
                return "XML";
            case kByteArray:
                return "byte array";
            default:
                return nullptr;
        }
    }

    Value value(int depth) {
        const std::size_t at = pos_;
        const std::uint8_t marker = byte();
        switch (marker) {
            case kUndefined:
                return {};
            case kNull:
                return nullptr;
            case kFalse:
                return false;
            case kTrue:
                return true;
            case kInteger: {
                std::uint32_t v = u29();
                // Copies bit 28 into bits 29 to 31: 0x1FFFFFFF becomes 0xFFFFFFFF, which is -1.
                if (v & 0x10000000) v |= 0xE0000000;  // sign of the 29-bit value
                return static_cast<std::int32_t>(v);
            }
            case kDouble:
                return readDouble();
            case kString:
                return text();
            case kObject:
                return object(depth + 1, at);
            default:
                if (const char* name = unsupportedName(marker))
                    fail(std::string("unsupported marker ") + hexByte(marker) + " (" + name + ")", at);
                fail("unknown marker " + hexByte(marker), at);
        }
    }

    // Header bits from the bottom: inline object (already tested by the caller), inline traits,
    // externalizable, dynamic, then the count. A reference has its index above two bits, so 5
    // means entry 1. The result is valid only until the table grows.
    const Traits& traits(std::uint32_t header, std::size_t at) {
        if ((header & 0x02) == 0) {
            const std::uint32_t index = header >> 2;
            if (index >= traits_.size())
                fail("traits reference " + std::to_string(index) + " out of range (" + std::to_string(traits_.size()) +
                         " traits)",
                     at);
            return traits_[index];
        }
        if ((header & 0x04) != 0) fail("externalizable traits refused", at);
        Traits t;
        t.dynamic = (header & 0x08) != 0;
        const std::uint32_t count = header >> 4;
        t.className = text();
        // Every name takes at least one byte.
        if (count > left())
            fail("sealed member count " + std::to_string(count) + " beyond the " + std::to_string(left()) +
                     " bytes left",
                 at);
        t.sealed.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) t.sealed.push_back(text());
        traits_.push_back(std::move(t));
        return traits_.back();
    }

    Value object(int depth, std::size_t at) {
        // A top-level object has depth 1, so a maxDepth of 1 allows simple members but no object
        // within an object. The limit also bounds the recursion between value() and object().
        if (depth > limits_.maxDepth) fail("objects nested deeper than " + std::to_string(limits_.maxDepth), at);
        const std::uint32_t header = u29();
        if ((header & 1) == 0) {
            const std::uint32_t index = header >> 1;
            if (index >= objects_.size())
                fail("object reference " + std::to_string(index) + " out of range (" + std::to_string(objects_.size()) +
                         " objects)",
                     at);
            if (!objects_[index]) fail("reference to an object still being read", at);
            return objects_[index];
        }
        // The slot is taken before the members are read, since nested objects must get later
        // indexes, as in the encoder: outer 0, inner 1.
        const std::size_t slot = objects_.size();
        objects_.emplace_back();

        // Copied: reading members may add traits and move the table.
        const Traits t = traits(header, at);
        auto result = std::make_shared<Object>();
        result->className = t.className;
        // Each sealed value takes at least its marker byte, so an impossible count is refused
        // before memory is reserved for it.
        if (t.sealed.size() > left())
            fail("sealed members " + std::to_string(t.sealed.size()) + " beyond the " + std::to_string(left()) +
                     " bytes left",
                 at);
        if ((header & 0x02) == 0) {
            // A traits reference repeats the names without their bytes.
            spend(t.className.size(), at);
            for (const auto& name : t.sealed) spend(name.size(), at);
        }
        result->members.reserve(t.sealed.size());
        for (const auto& name : t.sealed) {
            Value member = value(depth);
            result->members.emplace_back(name, std::move(member));
        }
        if (t.dynamic) {
            for (;;) {
                std::string name = text();
                if (name.empty()) break;
                Value member = value(depth);
                result->members.emplace_back(std::move(name), std::move(member));
            }
        }
        // Filled only now, so members cannot refer to the unfinished object, while values read
        // later can.
        objects_[slot] = result;
        return std::shared_ptr<const Object>(std::move(result));
    }
};

// Reads values to the end of the buffer or, with firstOnly, just one, leaving further bytes
// unread. After a failure the values read so far stay in the result, but ok is not set. An empty
// buffer is an error only with firstOnly.
Decoded decode(std::string_view bytes, const DecodeLimits& limits, bool firstOnly) {
    Decoded result;
    if (bytes.size() > limits.maxBytes) {
        result.errorText =
            "more than " + std::to_string(limits.maxBytes) + " bytes (" + std::to_string(bytes.size()) + ")";
        return result;
    }
    Decoder decoder(bytes, limits);
    try {
        while (!decoder.atEnd()) {
            result.values.push_back(decoder.topLevel());
            if (firstOnly) break;
        }
    } catch (const Failure& failure) {
        result.errorText = failure.text;
        return result;
    } catch (const std::exception& e) {  // allocation failure
        result.errorText = std::string("cannot decode: ") + e.what();
        return result;
    }
    if (firstOnly && result.values.empty()) {
        result.errorText = "no value";
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace

// Null for other kinds of value and for a held null pointer alike; the value keeps its share in
// the object.
const Object* Value::object() const {
    const auto* held = std::get_if<std::shared_ptr<const Object>>(&data_);
    return held != nullptr ? held->get() : nullptr;
}

bool operator==(const Value& a, const Value& b) {
    PairSet assumed;
    return sameValue(a, b, assumed);
}

// Searches in stored order, so the first of several equal names wins. A missing name gives the
// shared undefined value, which looks the same as a member set to undefined.
const Value& Object::get(std::string_view name) const {
    for (const auto& member : members) {
        if (member.first == name) return member.second;
    }
    return kUndefinedValue;
}

std::string encode(const Value& value) {
    // A new encoder starts with empty tables, as topLevel() does, so the outputs of several calls
    // can be joined and read with decodeAll().
    Encoder encoder;
    encoder.value(value);
    return std::move(encoder.out);
}

Decoded decodeAll(std::string_view bytes, const DecodeLimits& limits) {
    return decode(bytes, limits, false);
}

Decoded decodeFirst(std::string_view bytes, const DecodeLimits& limits) {
    return decode(bytes, limits, true);
}

}  // namespace platform::amf
