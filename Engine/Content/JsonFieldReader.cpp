/*
 * Reads typed values out of a JSON object by member name and logs what doesn't fit. A plain read
 * goes through Find, which notes the name as asked for, then a Read function that converts into a
 * temporary, and ReadMember, which stores the result or logs the failure with its path. Range,
 * called just before a numeric or vector read of the same name, adds a bound to it. List and
 * Struct open nested readers for elements and records. ReportUnknownMembers checks the keys
 * against the names asked for so far, so it belongs after the reads.
 */
#include "Engine/Content/JsonFieldReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/JsonParser.h"
#include "Engine/Content/ReferenceResolver.h"
#include "Engine/Core/Log.h"

namespace Engine {

namespace {

using json = nlohmann::json;

// Each reader fills `out` only on success; on failure it names the offending
// part below the member (`where`, e.g. "[1]" or ".x") and what was wrong.
struct Failure {
    // Stays empty when the member as a whole is at fault; otherwise it is appended to the member's
    // path, as ".position" plus "[1]".
    std::string Where;
    std::string Message;
};

std::string Got(const json& v) { return std::string("got ") + JsonFieldReader::KindOf(v); }

bool ReadBool(const json& j, bool& out, Failure& f) {
    if (!j.is_boolean()) {
        f.Message = "expected a boolean, " + Got(j);
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool ReadInt(const json& j, int& out, Failure& f) {
    constexpr auto lo = std::numeric_limits<int>::min();
    constexpr auto hi = std::numeric_limits<int>::max();
    // Unsigned has to be tested first, because is_number_integer holds for unsigned values too:
    // 18446744073709551615 fetched as a signed 64-bit integer would come out as -1 and pass the
    // range check.
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) {
            f.Message = "integer out of range: " + j.dump();
            return false;
        }
        out = static_cast<int>(u);
        return true;
    }
    if (j.is_number_integer()) {
        auto i = j.get<std::int64_t>();
        if (i < lo || i > hi) {
            f.Message = "integer out of range: " + j.dump();
            return false;
        }
        out = static_cast<int>(i);
        return true;
    }
    if (j.is_number_float()) {
        // 3.0 is an integer written with a decimal point; 3.5 is not.
        double d = j.get<double>();
        if (std::trunc(d) != d) {
            f.Message = "expected an integer, got " + j.dump();
            return false;
        }
        // 1e10 is whole but doesn't fit an int, and casting a double outside the int range is
        // undefined behaviour.
        if (d < lo || d > hi) {
            f.Message = "integer out of range: " + j.dump();
            return false;
        }
        out = static_cast<int>(d);
        return true;
    }
    f.Message = "expected an integer, " + Got(j);
    return false;
}

bool ReadFloat(const json& j, float& out, Failure& f) {
    if (!j.is_number()) {
        f.Message = "expected a number, " + Got(j);
        return false;
    }
    double d = j.get<double>();
    // 1e39 is a valid double but lies beyond the largest float, about 3.4e38, so it is refused
    // before the cast.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        f.Message = "number out of range: " + j.dump();
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ReadString(const json& j, std::string& out, Failure& f) {
    if (!j.is_string()) {
        f.Message = "expected a string, " + Got(j);
        return false;
    }
    out = j.get<std::string>();
    return true;
}

// A fixed number of floats as an array [a, b, ...] or an object {"a": ..}. The
// object form names the first `required` members; the others may keep their values.
bool ReadFloats(const json& j, float* values, int count, int required, const char* const* names, const char* shape,
                Failure& f) {
    // Read into a copy so that a failure halfway leaves the caller's values untouched. It starts
    // from the current values, which is how a member beyond `required` keeps its own when left
    // out. `count` can be at most 4.
    float tmp[4];
    for (int i = 0; i < count; ++i) tmp[i] = values[i];
    if (j.is_array()) {
        if (j.size() != static_cast<std::size_t>(count)) {
            f.Message = "expected " + std::to_string(count) + " numbers, got " + std::to_string(j.size());
            return false;
        }
        for (int i = 0; i < count; ++i)
            if (!ReadFloat(j[static_cast<std::size_t>(i)], tmp[i], f)) {
                f.Where = "[" + std::to_string(i) + "]";
                return false;
            }
    } else if (j.is_object()) {
        // Every member named, nothing else: an object that merely looks right is refused.
        for (auto& [key, value] : j.items()) {
            int index = -1;
            for (int i = 0; i < count; ++i)
                if (key == names[i]) index = i;
            if (index < 0) {
                f.Where = "." + key;
                f.Message = std::string("unknown member; expected ") + shape;
                return false;
            }
            if (!ReadFloat(value, tmp[index], f)) {
                f.Where = "." + key;
                return false;
            }
        }
        // An object may still be incomplete at this point: {"x": 1, "y": 2} for a Vec3 passes the
        // loop above and fails here on 'z'.
        for (int i = 0; i < required; ++i)
            if (!j.contains(names[i])) {
                f.Message = std::string("missing member '") + names[i] + "'; expected " + shape;
                return false;
            }
    } else {
        f.Message = std::string("expected ") + shape + ", " + Got(j);
        return false;
    }
    for (int i = 0; i < count; ++i) values[i] = tmp[i];
    return true;
}

// Order matters: an entry's index is the component's index. A Vec2 uses the first two.
constexpr const char* kXyz[] = {"x", "y", "z"};
constexpr const char* kRgba[] = {"r", "g", "b", "a"};

bool ReadVec2(const json& j, Vec2& out, Failure& f) {
    float v[2] = {out.x, out.y};
    if (!ReadFloats(j, v, 2, 2, kXyz, "[x, y] or an object with x and y", f)) return false;
    out = Vec2(v[0], v[1]);
    return true;
}

bool ReadVec3(const json& j, Vec3& out, Failure& f) {
    float v[3] = {out.x, out.y, out.z};
    if (!ReadFloats(j, v, 3, 3, kXyz, "[x, y, z] or an object with x, y and z", f)) return false;
    out = Vec3(v[0], v[1], v[2]);
    return true;
}

// Rotations are written as three Euler angles, so a quaternion's four numbers, such as [0, 0, 0,
// 1], are refused by the count. The angles taken from `out` merely fill the buffer, since a
// successful read replaces all three.
bool ReadQuat(const json& j, Quat& out, Failure& f) {
    Vec3 euler = Math::ToEuler(out);
    float v[3] = {euler.x, euler.y, euler.z};
    if (!ReadFloats(j, v, 3, 3, kXyz, "Euler angles [x, y, z] or an object with x, y and z", f)) return false;
    out = Math::Euler(v[0], v[1], v[2]);
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ReadColor(const json& j, Color& out, Failure& f) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        float c[4] = {0, 0, 0, 1};
        // Each step takes two digits and fills one channel. "#FF8000" gives 255, 128 and 0 over
        // 255, about 1, 0.5 and 0, and alpha keeps the 1 it began with; the nine-character form
        // sets c[3] too.
        for (std::size_t i = 0; ok && i + 1 < s.size(); i += 2) {
            int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
            if (hi < 0 || lo < 0)
                ok = false;
            else
                c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (!ok) {
            f.Message = "bad colour \"" + s + "\": expected \"#RRGGBB\" or \"#RRGGBBAA\"";
            return false;
        }
        out = Color{c[0], c[1], c[2], c[3]};
        return true;
    }
    // The current colour seeds the object form, where a missing "a" keeps the present alpha; the
    // three-number array resets it to 1 instead.
    float c[4] = {out.r, out.g, out.b, out.a};
    if (j.is_array()) {
        if (j.size() != 3 && j.size() != 4) {
            f.Message = "expected 3 or 4 numbers, got " + std::to_string(j.size());
            return false;
        }
        c[3] = 1.0f;  // [r, g, b] is opaque
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!ReadFloat(j[i], c[i], f)) {
                f.Where = "[" + std::to_string(i) + "]";
                return false;
            }
    } else if (!ReadFloats(j, c, 4, 3, kRgba, "[r, g, b(, a)], an object with r, g, b(, a) or \"#RRGGBB(AA)\"", f)) {
        return false;
    }
    // The hex form has returned already, since two digits over 255 can't leave 0..1. With three
    // array numbers c[3] is 1, so a failure can't name an element the array lacks.
    for (int i = 0; i < 4; ++i)
        if (c[i] < 0.0f || c[i] > 1.0f) {
            f.Where = j.is_array() ? "[" + std::to_string(i) + "]" : std::string(".") + kRgba[i];
            f.Message = "colour component out of range 0..1: " + json(c[i]).dump();
            return false;
        }
    out = Color{c[0], c[1], c[2], c[3]};
    return true;
}

// A bound as a designer writes it: 0.01, 1000, 100000.
std::string BoundText(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", x);
    return text;
}

// Whether `value`, read from `j`, lies within the bound; the message names the range otherwise.
bool WithinRange(const json& j, double value, double min, double max, Failure& f) {
    if (value >= min && value <= max) return true;
    std::string expected;
    // Unbounded marks an open side, which the message leaves out: -Unbounded to 5 reads "at most
    // 5".
    if (min == -Unbounded)
        expected = "at most " + BoundText(max);
    else if (max == Unbounded)
        expected = "at least " + BoundText(min);
    else
        expected = BoundText(min) + " to " + BoundText(max);
    f.Message = j.dump() + " is out of range; expected " + expected;
    return false;
}

// Each component of a vector read from `j` ([x, y, z] or {"x": ..}) within the bound.
bool ComponentsWithin(const json& j, const float* values, int count, double min, double max, Failure& f) {
    for (int i = 0; i < count; ++i) {
        const bool array = j.is_array();
        // The lookup by name can't fail here: ReadFloats insisted on these members before the
        // values got this far.
        const json& part = array ? j[static_cast<std::size_t>(i)] : j.at(kXyz[i]);
        if (!WithinRange(part, values[i], min, max, f)) {
            f.Where = array ? "[" + std::to_string(i) + "]" : std::string(".") + kXyz[i];
            return false;
        }
    }
    return true;
}

std::string NameList(const EnumNames& names) {
    std::string s;
    for (auto& [name, value] : names.Values) {
        if (!s.empty()) s += ", ";
        s += name;
    }
    return s;
}

}  // namespace

// With `single` set, the node is itself the value to read instead of an object whose members are
// looked up.
JsonFieldReader::JsonFieldReader(const nlohmann::json& node, std::string path, JsonReadContext& context, bool single)
    : _node(node), _path(std::move(path)), _context(context), _single(single) {}

JsonFieldReader::JsonFieldReader(const nlohmann::json& object, std::string path, JsonReadContext& context)
    : JsonFieldReader(object, std::move(path), context, false) {}

JsonFieldReader JsonFieldReader::ForValue(const nlohmann::json& value, std::string path, JsonReadContext& context) {
    return JsonFieldReader(value, std::move(path), context, true);
}

void JsonFieldReader::Required(const char* name) {
    if (_single || !_node.is_object() || _node.contains(name)) return;
    _context.Error(JsonParser::ShortPath(_path), std::string("missing member '") + name + "', which is required");
}

// One bound waits at a time; calling this again before the read replaces it.
void JsonFieldReader::Range(const char* name, double min, double max, bool warnOnly) {
    _rangeName = name;
    _range = {min, max, warnOnly};
    _rangePending = true;
}

// Hands the waiting bound out once. A read of another name gets null and leaves it waiting.
const JsonFieldReader::Bound* JsonFieldReader::TakeRange(const char* name) {
    if (!_rangePending || _rangeName != name) return nullptr;
    _rangePending = false;
    _taken = _range;
    return &_taken;
}

const nlohmann::json* JsonFieldReader::Find(const char* name, std::string& path) const {
    if (_single) {
        path = _path;
        return &_node;
    }
    if (!_node.is_object()) return nullptr;
    // Noted before the lookup, so an absent member still counts as known and can be suggested for
    // a misspelt key.
    _asked.emplace_back(name);
    auto it = _node.find(name);
    if (it == _node.end()) return nullptr;
    path = _path + "." + name;
    return &*it;
}

namespace {
template <class T, class Read>
void ReadMember(const json* j, const std::string& path, JsonReadContext& context, T& value, Read read) {
    if (!j) return;
    T tmp = value;
    Failure f;
    if (read(*j, tmp, f))
        value = tmp;
    else
        context.Error(path + f.Where, f.Message);
}
}  // namespace

template <class T, class Read>
void JsonFieldReader::ReadBounded(const char* name, T& value, Read read, int components) {
    std::string path;
    const json* j = Find(name, path);
    // Taken even when the member is absent, or the bound would stay waiting after this read.
    const Bound* bound = TakeRange(name);
    (void)components;  // a number has one
    if (!j) return;
    Failure soft;
    // A hard bound turns the read into a failure. With -1000 to 1000 on "scale", [1, 2000, 1]
    // converts, then fails at "[1]" with "2000 is out of range; expected -1000 to 1000 (the value
    // is ignored)", and the old scale stays.
    ReadMember(j, path, _context, value, [&](const json& member, T& out, Failure& f) {
        if (!read(member, out, f)) return false;
        if (!bound) return true;
        // A warn-only miss is kept in `soft`, because `f` is logged just when the read fails, and
        // here the value is still stored.
        Failure& report = bound->WarnOnly ? soft : f;
        bool within;
        if constexpr (std::is_arithmetic_v<T>)
            within = WithinRange(member, static_cast<double>(out), bound->Min, bound->Max, report);
        else
            within = ComponentsWithin(member, &out.x, components, bound->Min, bound->Max, report);
        if (within || bound->WarnOnly) return true;
        f.Message += " (the value is ignored)";
        return false;
    });
    if (!soft.Message.empty())
        _context.Warning(path + soft.Where, soft.Message + " (taken, but the level may not be playable)");
}

void JsonFieldReader::Value(const char* name, bool& v) {
    std::string path;
    // Find fills `path` before ReadMember's body runs, and it is passed by reference, so the order
    // in which the arguments are evaluated doesn't matter.
    ReadMember(Find(name, path), path, _context, v, ReadBool);
}
// int, float, Vec2 and Vec3 honour a Range; the other overloads read without one.
void JsonFieldReader::Value(const char* name, int& v) { ReadBounded(name, v, ReadInt, 1); }
void JsonFieldReader::Value(const char* name, float& v) { ReadBounded(name, v, ReadFloat, 1); }
void JsonFieldReader::Value(const char* name, std::string& v) {
    std::string path;
    ReadMember(Find(name, path), path, _context, v, ReadString);
}
void JsonFieldReader::Value(const char* name, Vec2& v) { ReadBounded(name, v, ReadVec2, 2); }
void JsonFieldReader::Value(const char* name, Vec3& v) { ReadBounded(name, v, ReadVec3, 3); }
void JsonFieldReader::Value(const char* name, Quat& v) {
    std::string path;
    ReadMember(Find(name, path), path, _context, v, ReadQuat);
}
void JsonFieldReader::Value(const char* name, Color& v) {
    std::string path;
    ReadMember(Find(name, path), path, _context, v, ReadColor);
}

void JsonFieldReader::Enum(const char* name, int& v, const EnumNames* names) {
    std::string path;
    ReadMember(Find(name, path), path, _context, v, [names](const json& j, int& out, Failure& f) {
        // Anything but a string is read as an integer. With names given, an unnamed number passes
        // if AcceptsOtherNumbers is set; without names every number that fits an int does.
        if (!j.is_string()) {
            int number = 0;
            if (!ReadInt(j, number, f)) return false;
            if (names && !names->AcceptsOtherNumbers && !names->NameOf(number)) {
                f.Message = "no value numbered " + std::to_string(number) + " (expected one of: " +
                            NameList(*names) + ")";
                return false;
            }
            out = number;
            return true;
        }
        const std::string s = j.get<std::string>();
        if (!names) {
            f.Message = "expected an integer (this enum has no value names), got string";
            return false;
        }
        if (names->ValueOf(s, out)) return true;
        f.Message = "unknown value '" + s + "' (expected one of: " + NameList(*names) + ")";
        return false;
    });
}

void JsonFieldReader::Reference(const char* name, RefBase& ref, const RefTypeInfo& type) {
    std::string path;
    const json* j = Find(name, path);
    if (!j) return;
    // HierarchyBuilder sets References for its second pass, when the objects exist; a context
    // without one refuses the member, even if it is null.
    if (!_context.References) {
        _context.Error(path, "this file cannot reference objects");
        return;
    }
    Object* target = nullptr;
    std::string error;
    if (!_context.References->Resolve(*j, type, target, error)) {
        _context.Error(path, error);
        return;
    }
    ref.ResetRaw(target);
}

void JsonFieldReader::Asset(const char* name, AssetRefBase& asset) {
    std::string path;
    const json* j = Find(name, path);
    if (!j) return;
    // null and "" clear the asset, unlike an absent member, which keeps what was there. This comes
    // before the database test, so clearing works without one.
    if (j->is_null() || (j->is_string() && j->get_ref<const std::string&>().empty())) {
        asset.SetErased("", nullptr);
        return;
    }
    if (!j->is_string()) {
        _context.Error(path, "expected an asset name, " + Got(*j));
        return;
    }
    if (!_context.Assets) {
        _context.Error(path, "this file cannot name assets");
        return;
    }
    const std::string assetName = j->get<std::string>();
    std::string error;
    auto ptr = _context.Assets->GetErased(asset.AssetType(), assetName, error);
    if (!ptr) {
        _context.Error(path, error);
        return;
    }
    asset.SetErased(assetName, std::move(ptr));
}

void JsonFieldReader::List(const char* name, ListAccess& list) {
    std::string path;
    const json* j = Find(name, path);
    if (!j) return;
    if (!j->is_array()) {
        _context.Error(path, "expected an array, " + Got(*j));
        return;
    }
    // The list takes the array's length up front, so an element that fails to read still holds its
    // place and the indexes match the file.
    list.Resize(j->size());
    for (std::size_t i = 0; i < j->size(); ++i) {
        auto element = ForValue((*j)[i], path + "[" + std::to_string(i) + "]", _context);
        Fields fields(element);
        list.VisitElement(i, fields);
    }
}

void JsonFieldReader::Struct(const char* name, StructAccess& record) {
    std::string path;
    const json* j = Find(name, path);
    if (!j) return;
    if (!j->is_object()) {
        _context.Error(path, "expected an object, " + Got(*j));
        return;
    }
    // A record gets a reader of its own, so the names it asks for are kept apart from the parent's
    // and its unknown members are judged against its own fields.
    JsonFieldReader inner(*j, path, _context);
    Fields fields(inner);
    record.Describe(fields);
    inner.ReportUnknownMembers();
}

namespace {
// Edits (insert, delete, replace, case ignored) between two short names, capped.
std::size_t Distance(const std::string& a, const std::string& b) {
    // 99 equals the starting bestDistance in ReportUnknownMembers, so names this long are never
    // suggested and the work stays small.
    if (a.size() > 64 || b.size() > 64) return 99;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    // One row of the edit-distance table is enough: row[j] is the cost of turning the letters of
    // `a` handled so far into the first j letters of `b`.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // The value up and to the left, saved because the single row is overwritten as j advances.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t above = row[j];
            std::size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            // In order: drop a letter of `a`, insert one from `b`, or replace or match. "postion"
            // to "position" costs 1, a single insertion.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + cost});
            diagonal = above;
        }
    }
    return row[b.size()];
}
}  // namespace

void JsonFieldReader::ReportUnknownMembers(std::initializer_list<const char*> alsoKnown) const {
    if (_single || !_node.is_object()) return;
    std::vector<std::string> known = _asked;
    for (const char* k : alsoKnown) known.emplace_back(k);
    for (auto& [key, value] : _node.items()) {
        bool isKnown = false;
        for (auto& k : known) isKnown = isKnown || k == key;
        if (isKnown) continue;
        std::string best;
        std::size_t bestDistance = 99;
        for (auto& k : known) {
            std::size_t d = Distance(key, k);
            // The edits allowed grow with the name: 1 for "scale" (5 / 3), 2 for "position" (8 /
            // 3), with 1 as the least. The strict comparison keeps the first of equally close
            // names.
            if (d < bestDistance && d <= std::max<std::size_t>(1, k.size() / 3)) {
                best = k;
                bestDistance = d;
            }
        }
        (void)value;
        _context.Warning(JsonParser::ShortPath(_path + "." + key),
                         best.empty() ? std::string("unknown member, ignored")
                                      : "unknown member, ignored (did you mean '" + best + "'?)");
    }
}

bool JsonFieldReader::ParseFile(AssetDatabase& assets, const std::string& relativePath, nlohmann::json& out) {
    std::string text, error;
    if (!assets.ReadText(relativePath, text, error)) {
        Log::Error(error);
        return false;
    }
    JsonParser::Error failure;
    if (!JsonParser::Parse(text, out, failure)) {
        Log::Error(AssetDatabase::DisplayPath(relativePath) + ": " + failure.Path + ": malformed JSON: " +
                   failure.Message);
        return false;
    }
    return true;
}

const char* JsonFieldReader::KindOf(const nlohmann::json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return "number";
        case json::value_t::string:
            return "string";
        case json::value_t::array:
            return "array";
        case json::value_t::object:
            return "object";
        // Reached for the library's binary and discarded values, which JSON text can't spell.
        default:
            return "something else";
    }
}

}  // namespace Engine
