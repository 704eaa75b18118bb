#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// Identifies one handler added to an Event; pass it back to Remove.
struct EventHandle {
    std::uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
    bool operator==(const EventHandle&) const = default;
};

// A multicast delegate. Handlers run in the order added; a raise walks a snapshot
// of the handler list, so a handler may add or remove handlers (a handler removed
// during a raise is not called later in that raise).
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventHandle Add(Handler handler) {
        auto entry = std::make_shared<Entry>();
        entry->Id = ++_nextId;
        entry->Fn = std::move(handler);
        _entries.push_back(entry);
        return EventHandle{entry->Id};
    }

    bool Remove(EventHandle handle) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if ((*it)->Id == handle.Id) {
                (*it)->Removed = true;
                _entries.erase(it);
                return true;
            }
        }
        return false;
    }

    void Clear() {
        for (auto& e : _entries) e->Removed = true;
        _entries.clear();
    }

    bool Empty() const { return _entries.empty(); }
    std::size_t Count() const { return _entries.size(); }

    // Raising an event with no handlers does nothing.
    void Invoke(Args... args) const {
        if (_entries.empty()) return;
        auto snapshot = _entries;
        for (auto& e : snapshot) {
            if (e->Removed) continue;
            e->Fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        std::uint64_t Id = 0;
        bool Removed = false;
        Handler Fn;
    };
    std::vector<std::shared_ptr<Entry>> _entries;
    std::uint64_t _nextId = 0;
};

}  // namespace Engine
