/*
 * Sets a component's field by name, using the field list that the component itself describes.
 * SetField wraps a FieldWriter in Engine::Fields and passes it to Describe; the writer stores its
 * value where both name and type match. If nothing matches, Written stays false and the test
 * fails.
 */
#pragma once
// Writes one authored field of a component by name, as content loading does, for
// tests that set up private references a template would author.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>

#include "Engine/Core/Component.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Object.h"

namespace TestFields {

// Sets one authored field through the component's field list, as content does.
class FieldWriter : public Engine::FieldVisitor {
public:
    using Value_t = std::variant<bool, int, float, Engine::Vec3, Engine::Object*>;
    FieldWriter(std::string name, Value_t value) : _name(std::move(name)), _value(value) {}
    bool Written = false;

    void Value(const char* n, bool& v) override { Set(n, v); }
    void Value(const char* n, int& v) override { Set(n, v); }
    void Value(const char* n, float& v) override { Set(n, v); }
    // Types with no alternative in Value_t get empty overrides, so naming such a field leaves
    // Written false.
    void Value(const char*, std::string&) override {}
    void Value(const char*, Engine::Vec2&) override {}
    void Value(const char* n, Engine::Vec3& v) override { Set(n, v); }
    void Value(const char*, Engine::Quat&) override {}
    void Value(const char*, Engine::Color&) override {}
    // Enumerations arrive as int, so the value must be passed as an int; it isn't checked against
    // the names.
    void Enum(const char* n, int& v, const Engine::EnumNames*) override { Set(n, v); }
    void Reference(const char* n, Engine::RefBase& ref, const Engine::RefTypeInfo& type) override {
        if (_name != n) return;
        // target is non-null whenever the variant holds an Object*, even a null one, so Accepts
        // decides whether the field takes it.
        if (auto* target = std::get_if<Engine::Object*>(&_value); target && type.Accepts(*target)) {
            ref.ResetRaw(*target);
            Written = true;
        }
    }
    void Asset(const char*, Engine::AssetRefBase&) override {}
    void List(const char*, Engine::ListAccess&) override {}
    void Struct(const char*, Engine::StructAccess&) override {}

private:
    template <class V>
    void Set(const char* n, V& v) {
        if (_name != n) return;
        // No conversion takes place: 2 is held as an int, so a float field stays untouched and
        // needs 2.0f.
        if (auto* p = std::get_if<V>(&_value)) {
            v = *p;
            Written = true;
        }
    }
    std::string _name;
    Value_t _value;
};

inline void SetField(Engine::Component& component, const std::string& name, FieldWriter::Value_t value) {
    FieldWriter writer(name, value);
    Engine::Fields fields(writer);
    component.Describe(fields);
    // A fatal failure returns only from SetField; the calling test goes on unless it wraps the
    // call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(writer.Written) << name << " is an authored field of that type";
}

}  // namespace TestFields
