#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// Identifies one handler added to an Event; pass it back to Remove.
struct EventHandle {
    std::uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
    bool operator==(const EventHandle&) const = default;
};

// A multicast delegate. Handlers run in the order added. A raise sees the
// handlers that were there when it began: a handler may add handlers (they run
// from the next raise on) or remove them (a removed handler is not called later
// in that raise). Raising allocates nothing: removals during a raise only mark
// their entry, and the list is compacted when the outermost raise ends. The
// event may even be destroyed by one of its handlers; the raise then stops.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // A copy gets its own entries running the same handlers under the same handles.
    Event(const Event& other) : _nextId(other._nextId) { CopyEntries(other); }
    Event& operator=(const Event& other) {
        if (this != &other) {
            Clear();
            _nextId = other._nextId;
            CopyEntries(other);
        }
        return *this;
    }
    // Moving an event that is being raised copies it instead, so that raise goes on.
    Event(Event&& other) noexcept : _nextId(other._nextId) {
        if (other._raise) {
            CopyEntries(other);
            return;
        }
        _entries = std::move(other._entries);
        _live = other._live;
        other._entries.clear();
        other._live = 0;
    }
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            Clear();
            Orphan();
            if (other._raise) {
                _nextId = other._nextId;
                CopyEntries(other);
                return *this;
            }
            _entries = std::move(other._entries);
            _nextId = other._nextId;
            _live = other._live;
            other._entries.clear();
            other._live = 0;
        }
        return *this;
    }
    ~Event() { Orphan(); }

    EventHandle Add(Handler handler) {
        auto entry = std::make_unique<Entry>();
        entry->Id = ++_nextId;
        entry->Fn = std::move(handler);
        // Entries live on the heap, so a handler running while the list grows stays put.
        _entries.push_back(std::move(entry));
        ++_live;
        return EventHandle{_nextId};
    }

    bool Remove(EventHandle handle) {
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            Entry& e = *_entries[i];
            if (e.Id != handle.Id || e.Removed) continue;
            e.Removed = true;
            --_live;
            if (_raise) _raise->Compact = true;
            else _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        return false;
    }

    void Clear() {
        for (auto& e : _entries) e->Removed = true;
        _live = 0;
        if (_raise) _raise->Compact = true;
        else _entries.clear();
    }

    bool Empty() const { return _live == 0; }
    std::size_t Count() const { return _live; }

    // Raising an event with no handlers does nothing.
    void Invoke(Args... args) const {
        if (_entries.empty()) return;
        Raise state;
        state.Outer = _raise;
        _raise = &state;
        const std::size_t count = _entries.size();
        try {
            for (std::size_t i = 0; i < count && !state.Gone; ++i) {
                Entry& e = *_entries[i];
                if (!e.Removed) e.Fn(args...);
            }
        } catch (...) {
            // A handler's exception ends the raise as a return would: no raise record is left behind.
            EndRaise(state);
            throw;
        }
        EndRaise(state);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Raise;
    void EndRaise(Raise& state) const {
        if (state.Gone) return;  // the event was destroyed or moved from by a handler
        _raise = state.Outer;
        if (_raise) {
            _raise->Compact |= state.Compact;
        } else if (state.Compact) {
            std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return e->Removed; });
        }
    }

    struct Entry {
        std::uint64_t Id = 0;
        bool Removed = false;
        Handler Fn;
    };
    // One raise in progress, on its caller's stack; raises nest when a handler raises again.
    struct Raise {
        Raise* Outer = nullptr;
        bool Compact = false;  // entries were removed while it ran
        bool Gone = false;     // the event no longer exists
        // The entries of an event destroyed during the raise, kept until the outermost raise returns.
        std::vector<std::unique_ptr<Entry>> Kept;
    };

    void CopyEntries(const Event& other) {
        for (auto& e : other._entries) {
            if (e->Removed) continue;
            auto copy = std::make_unique<Entry>();
            copy->Id = e->Id;
            copy->Fn = e->Fn;
            _entries.push_back(std::move(copy));
            ++_live;
        }
    }
    // Ends the raises in progress: a handler still running keeps its function object.
    void Orphan() {
        if (!_raise) return;
        Raise* outermost = _raise;
        for (Raise* r = _raise; r; r = r->Outer) {
            r->Gone = true;
            outermost = r;
        }
        for (auto& e : _entries) outermost->Kept.push_back(std::move(e));
        _entries.clear();
        _raise = nullptr;
    }

    mutable std::vector<std::unique_ptr<Entry>> _entries;
    mutable Raise* _raise = nullptr;
    std::uint64_t _nextId = 0;
    std::size_t _live = 0;
};

}  // namespace Engine
