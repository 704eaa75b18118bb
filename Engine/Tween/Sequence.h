#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Engine/Tween/Tween.h"

namespace Engine {

class Sequence;
using SequenceHandle = std::shared_ptr<Sequence>;

// A timeline of tweens, intervals and callbacks, itself a tween (delay, loops,
// OnComplete, Kill). Tweens added to a sequence belong to it: the manager no
// longer advances them, the sequence does, on its own clock.
//
// Timeline: Append places an item at the current end; Join at the start of
// the last tween placed; Insert at a given time. A child takes its full
// duration there (its delay and every play). Items placed at one time run in
// the order they were added, so a callback appended after a tween runs after
// the tween's last write, and a tween appended after it starts from the value
// the previous one left.
//
// A child that loops forever has no end: the sequence plays it forever and
// never gets past it. Whatever is appended after it never runs (joined or
// inserted items before that point still do), the sequence never completes
// and its own loops never restart. Kill(true) still runs everything in order.
//
// Each new play of a looping sequence puts its children back to their start
// values (latest first, so the earliest child's start wins) and runs every
// item again; children keep the start values read on their first start.
//
// Build the sequence before it starts; adding to a started one is refused.
// Chain the sequence's own calls first: Append(...).AppendInterval(...).SetLoops(-1).
class Sequence : public Tween {
public:
    // Creates an empty sequence and registers it with the current TweenManager.
    static SequenceHandle Create();

    Sequence() = default;
    ~Sequence() override;

    Sequence& Append(const TweenHandle& tween);
    Sequence& Join(const TweenHandle& tween);
    Sequence& Insert(float time, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

    float Duration() const override;

protected:
    void Begin() override;
    void Render(double from, double to) override;
    void Rewind() override;
    void JumpToEnd() override;
    void Release() override;
    int KillMatching(const void* key, bool complete) override;

private:
    enum class Placement { Append, Join, Insert, Interval };
    struct Item {
        Placement Place = Placement::Append;
        float Time = 0.0f;  // Insert: where; Interval: how long
        TweenHandle Child;
        std::function<void()> Callback;
        float Start = 0.0f;  // set by Layout
        bool Fired = false;
    };

    bool CanAdd(const TweenHandle& tween, const char* what) const;
    void Add(Item item);
    // Where each item starts on the timeline (when asked for); returns the length of one play.
    float Layout(std::vector<float>* starts) const;

    std::vector<Item> _items;
    float _length = 0.0f;  // one play, fixed at start
};

}  // namespace Engine
