#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "Code/Configs/OptionalRecord.h"
#include "Engine/Core/Fields.h"

// The serialized form of an array of records whose elements may be missing:
// each object element becomes a present record, any other element (a null)
// stays missing, so readers can skip it.
template <class T>
class OptionalRecordList : public Engine::ListAccess {
public:
    explicit OptionalRecordList(std::vector<std::optional<T>>& list) : _list(list) {}

    std::size_t Size() const override { return _list.size(); }
    void Resize(std::size_t size) override { _list.resize(size); }
    void VisitElement(std::size_t index, Engine::Fields& fields) override {
        OptionalRecord<T> element(_list[index]);
        fields("", element);
    }

    // The element at `index`; nullptr when the index is outside the list or
    // the element is missing.
    static const T* At(const std::vector<std::optional<T>>& list, int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
        const auto& element = list[static_cast<std::size_t>(index)];
        return element ? &*element : nullptr;
    }

    // Declares `list` as the array field `name`.
    static void Field(Engine::Fields& f, const char* name, std::vector<std::optional<T>>& list) {
        OptionalRecordList access(list);
        f.Visitor().List(name, access);
    }

private:
    std::vector<std::optional<T>>& _list;
};
