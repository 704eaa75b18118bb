/*
 * Collects tweens, callbacks and intervals as items and plays them on one timeline. Before the
 * start, CanAdd vets each addition and Add stores it; Begin then fixes the start times and sorts
 * the items, and Render walks them in that order, firing callbacks and advancing children. Rewind,
 * JumpToEnd, Release and KillMatching pass their work down to the children. Each child points back
 * through a raw _parent pointer, set by Add and cleared by the destructor.
 */
#include "Engine/Tween/Sequence.h"

#include <algorithm>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Tween/TweenManager.h"

namespace Engine {

SequenceHandle Sequence::Create() {
    auto sequence = std::make_shared<Sequence>();
    TweenManager::AddToCurrent(sequence);
    return sequence;
}

Sequence::~Sequence() {
    // Handles may keep children alive longer than their sequence.
    for (auto& item : _items)
        if (item.Child) item.Child->_parent = nullptr;
}

bool Sequence::CanAdd(const TweenHandle& tween, const char* what) const {
    auto refuse = [what](const char* why) {
        Log::Error(std::string("Sequence.") + what + ": " + why);
        return false;
    };
    if (_started) return refuse("the sequence has already started.");
    if (_killed) return refuse("the sequence is dead.");
    if (!tween) return true;  // a callback or an interval
    if (!tween->IsActive()) return refuse("the tween is dead.");
    if (tween->_parent) return refuse("the tween is already in a sequence.");
    if (tween->_started) return refuse("the tween has already started.");
    // Walks up through the enclosing sequences: if A holds B, adding A to B is refused, since the
    // two would own each other and their calls would recurse without end.
    for (const Tween* s = this; s; s = s->_parent)
        if (s == tween.get()) return refuse("a sequence cannot contain itself.");
    return true;
}

void Sequence::Add(Item item) {
    if (item.Child) item.Child->_parent = this;
    _items.push_back(std::move(item));
}

Sequence& Sequence::Append(const TweenHandle& tween) {
    // The handle is tested before CanAdd, which takes an empty one to mean a callback or an
    // interval and would accept it.
    if (tween && CanAdd(tween, "Append"))
        Add({Placement::Append, 0.0f, tween, nullptr});
    else if (!tween)
        Log::Error("Sequence.Append: the tween is empty.");
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    if (tween && CanAdd(tween, "Join"))
        Add({Placement::Join, 0.0f, tween, nullptr});
    else if (!tween)
        Log::Error("Sequence.Join: the tween is empty.");
    return *this;
}

Sequence& Sequence::Insert(float time, const TweenHandle& tween) {
    if (tween && CanAdd(tween, "Insert"))
        Add({Placement::Insert, std::max(0.0f, time), tween, nullptr});
    else if (!tween)
        Log::Error("Sequence.Insert: the tween is empty.");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (CanAdd(nullptr, "AppendInterval")) Add({Placement::Interval, std::max(0.0f, seconds), nullptr, nullptr});
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (CanAdd(nullptr, "AppendCallback")) Add({Placement::Append, 0.0f, nullptr, std::move(callback)});
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (CanAdd(nullptr, "InsertCallback")) Add({Placement::Insert, std::max(0.0f, time), nullptr, std::move(callback)});
    return *this;
}

// Walks the items in the order they were added, tracking the timeline's end and the start of the
// last tween. Append 2 s, interval 0.5 s, Append 1 s, Join 3 s gives starts 0, 2, 2.5 and 2.5 and
// a length of 5.5.
float Sequence::Layout(std::vector<float>* starts) const {
    float end = 0.0f;
    float lastStart = 0.0f;
    for (const auto& item : _items) {
        float start = end;
        switch (item.Place) {
            case Placement::Append:
                break;
            case Placement::Join:
                start = lastStart;
                break;
            case Placement::Insert:
                start = item.Time;
                break;
            case Placement::Interval:
                end += item.Time;
                break;
        }
        if (starts) starts->push_back(start);
        if (item.Place == Placement::Interval) continue;
        // Callbacks and intervals leave lastStart alone, so a Join after them still lines up with
        // the tween before them.
        if (item.Child) lastStart = start;
        // The maximum keeps a short joined or inserted item from pulling the end back. An insert
        // beyond the end pushes it out, and later appends follow from there.
        end = std::max(end, start + (item.Child ? item.Child->FullDuration() : 0.0f));
    }
    return end;
}

// Before the start children may still change, so the length is measured each time.
float Sequence::Duration() const { return _started ? _length : Layout(nullptr); }

void Sequence::Begin() {
    std::vector<float> starts;
    _length = Layout(&starts);
    // Starts are matched to items by index, so they must be copied before the sort moves the
    // items.
    for (std::size_t i = 0; i < _items.size(); ++i) _items[i].Start = starts[i];
    // Stable: items at one time keep the order they were added in.
    std::stable_sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) { return a.Start < b.Start; });
}

void Sequence::Render(double from, double to) {
    // _items does not change after the start, so indexes stay valid through callbacks.
    for (std::size_t i = 0; i < _items.size(); ++i) {
        Item& item = _items[i];
        // Items are sorted by start, so none after this one is due either.
        if (item.Start > to) break;
        if (item.Callback) {
            // Every Render walks from the first item again; this flag keeps a callback to one run
            // per play.
            if (item.Fired) continue;
            item.Fired = true;
            auto callback = item.Callback;  // may be released while it runs
            callback();
        } else if (item.Child) {
            // A child gets only the time since its own start. Going from 0.4 to 0.6, a child
            // starting at 0.5 advances by 0.1 and one that started at 0.2 advances by the full
            // 0.2.
            item.Child->Advance(static_cast<float>(to - std::max(from, static_cast<double>(item.Start))));
        }
        // A callback or a child's update may have ended this sequence, and then no later item may
        // run.
        if (!IsActive()) return;
    }
}

void Sequence::Rewind() {
    // With x tweened from 0 to 5 and then from 5 to 9, going backwards restores 5 first and 0
    // last; going forwards would leave x at 5.
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        it->Fired = false;
        if (it->Child) it->Child->Replay();
    }
}

// Finishes the current play in timeline order: callbacks that already fired are skipped, the
// others run now, and each child is killed with completion.
void Sequence::JumpToEnd() {
    for (std::size_t i = 0; i < _items.size(); ++i) {
        Item& item = _items[i];
        if (item.Callback) {
            if (item.Fired) continue;
            item.Fired = true;
            auto callback = item.Callback;
            callback();
        } else if (item.Child) {
            item.Child->Kill(true);
        }
    }
}

void Sequence::Release() {
    Tween::Release();
    for (auto& item : _items) {
        // Dropping the callback also frees what it captured, which breaks the cycle when it holds
        // a handle to this sequence.
        item.Callback = nullptr;
        if (item.Child) item.Child->Release();
    }
}

int Sequence::KillMatching(const void* key, bool complete) {
    int killed = Tween::KillMatching(key, complete);
    // If the sequence itself matched, its children are not searched or counted. Otherwise the
    // matches below are summed, nested sequences included.
    if (killed > 0 || _killed) return killed;
    for (auto& item : _items)
        if (item.Child) killed += item.Child->KillMatching(key, complete);
    return killed;
}

}  // namespace Engine
