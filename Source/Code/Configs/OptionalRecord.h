#pragma once
#include <optional>

#include "Engine/Core/Fields.h"

// The serialized form of a record that may be absent. Only a member that holds
// an object makes the record present (with its defaults, then the authored
// values); a member that is left out keeps it absent, and a null is reported
// by the reader and keeps it absent too. (Any other visitor, which records
// never meet, would make an absent record present.)
template <class T>
class OptionalRecord {
public:
    explicit OptionalRecord(std::optional<T>& value) : _value(value) {}

    void Describe(Engine::Fields& f) {
        // Assigned rather than emplaced: clang judges a nested record with default member
        // initialisers not default-constructible while its enclosing class is incomplete,
        // and caches that answer for emplace.
        if (!_value) _value = T();
        _value->Describe(f);
    }

    // Declares `value` as the record field `name`.
    static void Field(Engine::Fields& f, const char* name, std::optional<T>& value) {
        OptionalRecord record(value);
        f(name, record);
    }

private:
    std::optional<T>& _value;
};
