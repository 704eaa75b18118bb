#pragma once
#include <cstdint>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

// A value of any enumeration, kept with its type, so that one state machine can
// be keyed by several enumerations: StandardStates::Run and another enum's 1
// are different keys.
class EnumKey {
public:
    // The empty key: no enumeration.
    EnumKey() = default;

    template <class E>
    requires std::is_enum_v<E> EnumKey(E value) : _type(typeid(E)), _value(static_cast<std::int64_t>(value)) {}

    template <class E>
    requires std::is_enum_v<E>
    bool Is() const { return _type == std::type_index(typeid(E)); }
    // The value as E; only meaningful when Is<E>().
    template <class E>
    requires std::is_enum_v<E> E As()
    const { return static_cast<E>(_value); }

    bool operator==(const EnumKey& other) const { return _type == other._type && _value == other._value; }
    // Any strict order will do for maps: by type, then by value.
    bool operator<(const EnumKey& other) const {
        if (_type != other._type) return _type < other._type;
        return _value < other._value;
    }

private:
    std::type_index _type = std::type_index(typeid(void));
    std::int64_t _value = 0;
};
