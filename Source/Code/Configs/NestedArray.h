#pragma once
#include <utility>
#include <vector>

#include "Engine/Core/Fields.h"

// An array held as a record of its own, so that a record inside an array can
// carry an array field (a level's blocked cells).
template <class T>
class NestedArray {
public:
    // What a designer authors. Code makes a record the same way, naming only
    // what differs from a new record: NestedArray<GridCell>({.Field = value}).
    struct Values {
        std::vector<T> Objects{};
    };

    NestedArray() = default;
    explicit NestedArray(Values values) : _values(std::move(values)) {}

    const std::vector<T>& Objects() const { return _values.Objects; }

    void Describe(Engine::Fields& f) { f("Objects", _values.Objects); }

private:
    Values _values;
};
