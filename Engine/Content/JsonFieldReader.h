#pragma once
// Internal to the content module: include it from .cpp files only.
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "Engine/Content/JsonReadContext.h"
#include "Engine/Core/Fields.h"

namespace Engine {

class AssetDatabase;

// Fills serialized fields from JSON. Over an object it reads each field from
// the member of the same name; over a single value (a list element) it reads
// that value whatever the field is called. A missing member leaves the field as
// it is (a required one is logged as missing); a member of the wrong shape is
// logged with the file and its JSON path ("$.Waves[2].Delay") and leaves the field
// as it is too. A member no field asked for is most often a misspelling:
// ReportUnknownMembers warns about it.
class JsonFieldReader : public FieldVisitor {
public:
    JsonFieldReader(const nlohmann::json& object, std::string path, JsonReadContext& context);
    static JsonFieldReader ForValue(const nlohmann::json& value, std::string path, JsonReadContext& context);

    void Value(const char* name, bool& v) override;
    void Value(const char* name, int& v) override;
    void Value(const char* name, float& v) override;
    void Value(const char* name, std::string& v) override;
    void Value(const char* name, Vec2& v) override;
    void Value(const char* name, Vec3& v) override;
    void Value(const char* name, Quat& v) override;
    void Value(const char* name, Color& v) override;
    void Enum(const char* name, int& v, const EnumNames* names) override;
    void Reference(const char* name, RefBase& ref, const RefTypeInfo& type) override;
    void Asset(const char* name, AssetRefBase& asset) override;
    void List(const char* name, ListAccess& list) override;
    void Struct(const char* name, StructAccess& record) override;
    void Required(const char* name) override;
    void Range(const char* name, double min, double max, bool warnOnly) override;

    // Warns once about each member of the object that no field has asked for and
    // that is not in `alsoKnown` (members read by someone else), suggesting the
    // nearest known name. Call after the fields are read.
    void ReportUnknownMembers(std::initializer_list<const char*> alsoKnown = {}) const;

    // Reads and parses a file inside Assets (comments allowed); logs and
    // returns false when it cannot be read or is not well-formed JSON.
    static bool ParseFile(AssetDatabase& assets, const std::string& relativePath, nlohmann::json& out);
    // "null", "boolean", "number", "string", "array" or "object".
    static const char* KindOf(const nlohmann::json& value);

private:
    JsonFieldReader(const nlohmann::json& node, std::string path, JsonReadContext& context, bool single);
    // The member a field reads, or nullptr when absent; `path` receives its JSON path.
    const nlohmann::json* Find(const char* name, std::string& path) const;

    struct Bound {
        double Min = 0.0, Max = 0.0;
        bool WarnOnly = false;
    };
    // Reads a member with `read`, then holds it to the field's range, if it declared one.
    template <class T, class Read>
    void ReadBounded(const char* name, T& value, Read read, int components);
    // The range the field `name` declared just before it is read, taken once; null when none.
    const Bound* TakeRange(const char* name);

    const nlohmann::json& _node;
    std::string _path;
    JsonReadContext& _context;
    bool _single = false;
    mutable std::vector<std::string> _asked;  // member names the fields looked for
    std::string _rangeName;                   // the field the pending range is for
    bool _rangePending = false;
    Bound _range, _taken;
};

}  // namespace Engine
