/*
 * Plays a looping pulse of spheres along whichever wire model is active. PlayWave stops the
 * previous pulse, finds the active variant, pairs in-directions with out-directions and gives each
 * pair a sphere and two model ends, chosen by where the ends lie in the world. BuildPass turns
 * each pair into an endless tween sequence, kept in _running so that StopWaveImmediate can kill
 * it. Directions are compared in world space, while the chosen points stay in the container's
 * local space, because the spheres are moved by local position.
 */
#include "Code/Views/WireWavePlayable.h"

#include <algorithm>
#include <cmath>

#include "Code/Statics/Direction4Util.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Tween/Sequence.h"
#include "Engine/Tween/TransformTweens.h"

namespace {

constexpr float MinLeg = 0.0001f;  // a leg this short or shorter is left out

Engine::Vec3 LocalOf(const Engine::Ref<Engine::Transform>& t) {
    return t ? t->LocalPosition() : Engine::Vec3(0.0f);
}

// World axes on the ground plane: right is +x, down is -z, left is -x, and any other value gives
// +z.
Engine::Vec3 WantedDirection(Direction4 dir) {
    switch (dir) {
        case Direction4::Right: return {1, 0, 0};
        case Direction4::Down: return {0, 0, -1};
        case Direction4::Left: return {-1, 0, 0};
        default: return {0, 0, 1};
    }
}

float SqrDistance(const Engine::Vec3& a, const Engine::Vec3& b) { return Engine::Math::SqrLength(a - b); }

}  // namespace

void WireWavePlayable::StopWaveImmediate(bool destroyExtras) {
    // The sequences are killed before the spheres are hidden, so whatever a sequence last did to
    // its sphere, the sphere ends up inactive at its centre.
    for (const Engine::TweenHandle& sequence : _running)
        if (sequence && sequence->IsActive()) sequence->Kill(true);
    _running.clear();
    HideAllSpheres();
    if (destroyExtras) {
        for (const Engine::Ref<Engine::Transform>& extra : _spawnedExtras) {
            if (_active) std::erase(_active->Spheres, extra);
            if (Engine::Transform* t = extra.Get()) Engine::Destroy(&t->Owner());
        }
        _spawnedExtras.clear();
    }
}

void WireWavePlayable::HideAllSpheres() {
    // Covers all four variants, not just the active one, since the wire may have changed its model
    // since the pulse began.
    for (Variant* v : {&Straight, &Corner, &TJunction, &Cross}) {
        const Engine::Vec3 centre = LocalOf(v->Center);
        for (const Engine::Ref<Engine::Transform>& sphere : v->Spheres)
            if (Engine::Transform* t = sphere.Get()) {
                t->Owner().SetActive(false);
                t->SetLocalPosition(centre);
            }
    }
}

WireWavePlayable::Variant* WireWavePlayable::GetActiveVariant() {
    // If several containers are active, the first in this order wins; with none active the result
    // is null and PlayWave starts nothing.
    for (Variant* v : {&Straight, &Corner, &TJunction, &Cross})
        if (v->Container && v->Container->ActiveInHierarchy()) return v;
    return nullptr;
}

// The list only has to be non-empty; single entries may still be null, and PlayWave checks each
// one.
bool WireWavePlayable::ValidateVariant(const Variant& v) { return v.Center && !v.Spheres.empty(); }

std::vector<Direction4> WireWavePlayable::CollectDirs(Direction4 mask) {
    std::vector<Direction4> dirs;
    // The fixed order of Ordered, not the mask, sets the order of the pairs and so decides which
    // of them go without a sphere when the pool is small.
    for (Direction4 d : Direction4Util::Ordered)
        if (Direction4Util::Has(mask, d)) dirs.push_back(d);
    return dirs;
}

void WireWavePlayable::SetAll(Variant& v, bool visible, bool setPos, const Engine::Vec3& pos) {
    for (const Engine::Ref<Engine::Transform>& sphere : v.Spheres)
        if (Engine::Transform* t = sphere.Get()) {
            t->Owner().SetActive(visible);
            if (setPos) t->SetLocalPosition(pos);
        }
}

std::vector<Engine::Transform*> WireWavePlayable::EnumerateEnds(const Variant& v) {
    std::vector<Engine::Transform*> ends;
    for (const auto* end : {&v.EndN, &v.EndE, &v.EndS, &v.EndW})
        if (Engine::Transform* t = end->Get()) ends.push_back(t);
    return ends;
}

bool WireWavePlayable::IsSameLocal(const Engine::Transform& container, const Engine::Vec3& aLocal,
                                   const Engine::Vec3& bLocal) {
    // Compares in world space, so the container's scale counts. EpsSq is a squared distance:
    // points up to 0.0001 world units apart are the same.
    return SqrDistance(container.TransformPoint(aLocal), container.TransformPoint(bLocal)) <= EpsSq;
}

// Picks the end whose flattened direction from the centre has the largest cosine with the wanted
// one. For Right, an end at offset (2, 0, 0) scores 1 and one at (0, 0, -2) scores 0, so the first
// wins. There is no minimum score: the best remaining end is taken even if it points away. On a
// tie the earlier of N, E, S, W stays.
Engine::Vec3 WireWavePlayable::PickEndStrict(const Engine::Transform& container, const Variant& v, Direction4 dir,
                                             const Engine::Vec3& pCenterLocal,
                                             std::optional<Engine::Vec3> excludeLocal) {
    const Engine::Vec3 wanted = WantedDirection(dir);
    const Engine::Vec3 centreWorld = container.TransformPoint(pCenterLocal);
    // Lower than any cosine, so the first usable end is always accepted.
    float bestScore = -999.0f;
    std::optional<Engine::Vec3> best;
    for (Engine::Transform* end : EnumerateEnds(v)) {
        const Engine::Vec3 local = end->LocalPosition();
        const Engine::Vec3 world = container.TransformPoint(local);
        if (SqrDistance(world, centreWorld) <= EpsSq) continue;
        if (excludeLocal && IsSameLocal(container, local, *excludeLocal)) continue;
        Engine::Vec3 offset = world - centreWorld;
        offset.y = 0.0f;
        const float length = Engine::Math::Length(offset);
        // An end straight above or below the centre has no flat direction, and dividing by its
        // length would fail.
        if (length <= 0.00001f) continue;
        const float score = Engine::Math::Dot(offset / length, wanted);
        if (score > bestScore) {
            bestScore = score;
            best = local;
        }
    }
    if (best) return *best;
    // Reached when no end had a usable direction; height counts in this search, so an end straight
    // above the centre can still be found.
    return PickAnyFarthestEnd(container, v, pCenterLocal, excludeLocal);
}

Engine::Vec3 WireWavePlayable::PickOppositeStrict(const Engine::Transform& container, const Variant& v,
                                                  Direction4 inDir, const Engine::Vec3& pCenterLocal,
                                                  const Engine::Vec3& pInLocal) {
    // Excluding the in-end makes corners work. With ends to the right and down and the pulse
    // entering from the right, the wanted direction is left; the right end is barred, so the down
    // end wins with a score of 0.
    return PickEndStrict(container, v, Direction4Util::Opposite(inDir), pCenterLocal, pInLocal);
}

Engine::Vec3 WireWavePlayable::PickAnyFarthestEnd(const Engine::Transform& container, const Variant& v,
                                                  const Engine::Vec3& pCenterLocal,
                                                  std::optional<Engine::Vec3> excludeLocal) {
    const Engine::Vec3 centreWorld = container.TransformPoint(pCenterLocal);
    float bestDistance = -1.0f;
    std::optional<Engine::Vec3> best;
    for (Engine::Transform* end : EnumerateEnds(v)) {
        const Engine::Vec3 local = end->LocalPosition();
        if (excludeLocal && IsSameLocal(container, local, *excludeLocal)) continue;
        const float d = SqrDistance(container.TransformPoint(local), centreWorld);
        if (d <= EpsSq) continue;
        if (d > bestDistance) {
            bestDistance = d;
            best = local;
        }
    }
    // Returning the centre means that no end was found; BuildPass then waits instead of moving.
    return best ? *best : pCenterLocal;
}

void WireWavePlayable::PlayWave(Direction4 inMask, Direction4 outMask, float startDelay, float segmentDuration,
                                float cycleDuration) {
    StopWaveImmediate(false);
    // Points at one of this component's own variants. If the check below fails, the old pulse is
    // already stopped and the spheres stay hidden.
    _active = GetActiveVariant();
    if (!_active || !ValidateVariant(*_active)) return;
    Variant& v = *_active;
    const Engine::Transform& container = v.Container->GetTransform();

    std::vector<Direction4> ins = CollectDirs(inMask);
    const std::vector<Direction4> outs = CollectDirs(outMask);
    // A wire without in-directions still needs one entry to form pairs; None makes its pulse start
    // at the centre.
    if (ins.empty()) ins.push_back(Direction4::None);

    const Engine::Vec3 c = v.Center->LocalPosition();
    SetAll(v, false, true, c);

    // With a segment of 0.4, a split of 0.5 and a cycle of 1.0, d1 and d2 are 0.2 each and the
    // tail is 0.6. A cycle shorter than the segment gives no tail, so the pulse then repeats every
    // segment.
    const float seg = std::max(segmentDuration, 0.0f);
    const float d1 = seg * std::clamp(centerSplit, 0.0f, 1.0f);
    const float d2 = std::max(seg - d1, 0.0f);
    const float tail = std::max(cycleDuration - seg, 0.0f);

    // Pairs in-direction major; without outs one pair per in-direction.
    struct Pair {
        Direction4 In;
        std::optional<Direction4> Out;
    };
    std::vector<Pair> pairs;
    for (Direction4 in : ins) {
        if (outs.empty()) pairs.push_back({in, std::nullopt});
        else
            for (Direction4 out : outs) pairs.push_back({in, out});
    }
    // Capped at the pool's size: later pairs get no sphere.
    const int n = std::min(static_cast<int>(pairs.size()), std::max(1, static_cast<int>(v.Spheres.size())));

    for (int k = 0; k < n; ++k) {
        if (k >= static_cast<int>(v.Spheres.size())) break;
        const Engine::Ref<Engine::Transform>& sphere = v.Spheres[static_cast<std::size_t>(k)];
        // A null sphere uses up its pair; the pair is not handed to the next sphere.
        if (!sphere) continue;
        const Pair& pair = pairs[static_cast<std::size_t>(k)];
        const Engine::Vec3 pIn =
            pair.In != Direction4::None ? PickEndStrict(container, v, pair.In, c, std::nullopt) : c;
        Engine::Vec3 pOut;
        if (pair.Out) {
            pOut = PickEndStrict(container, v, *pair.Out, c, std::nullopt);
        } else {
            // Without an out-direction the pulse runs through the wire, leaving by the end most
            // nearly opposite the one it entered.
            pOut = pair.In != Direction4::None ? PickOppositeStrict(container, v, pair.In, c, pIn) : c;
        }
        if (IsSameLocal(container, pOut, c)) pOut = PickAnyFarthestEnd(container, v, c, pIn);
        BuildPass(v, sphere, pair.In, pair.Out.has_value(), pIn, c, pOut, startDelay, seg, d1, d2, tail);
    }
}

void WireWavePlayable::BuildPass(Variant& v, const Engine::Ref<Engine::Transform>& sphere, Direction4 in,
                                 bool hasOuts, const Engine::Vec3& pIn, const Engine::Vec3& c,
                                 const Engine::Vec3& pOut, float startDelay, float seg, float d1, float d2,
                                 float tail) {
    Engine::Transform& t = *sphere;
    const Engine::Transform& container = v.Container->GetTransform();
    const bool outIsCentre = IsSameLocal(container, pOut, c);
    auto move = [&t](const Engine::Vec3& to, float duration) {
        Engine::TweenHandle tween = Engine::TweenLocalMove(t, to, duration);
        tween->SetEase(Engine::Ease::Linear);
        return tween;
    };

    // The callbacks hold this reference and test it each time they run, as the sphere may be
    // destroyed while the sequence still loops.
    Engine::Ref<Engine::Transform> handle = sphere;
    auto pass = Engine::Sequence::Create();
    // Each loop starts by putting the sphere back at its start, since the previous loop left it at
    // the centre.
    pass->AppendCallback([handle, pIn] {
        if (Engine::Transform* s = handle.Get()) {
            s->SetLocalPosition(pIn);
            s->Owner().SetActive(true);
        }
    });
    if (in != Direction4::None) {
        if (d1 > MinLeg) pass->Append(move(c, d1));
        if (d2 > MinLeg) {
            // Waiting for the same time keeps the pass as long as that of the other spheres, so
            // they stay in step.
            if (outIsCentre) pass->AppendInterval(d2);
            else pass->Append(move(pOut, d2));
        }
    } else if (hasOuts) {
        if (seg > MinLeg) {
            if (outIsCentre) pass->AppendInterval(seg);
            else pass->Append(move(pOut, seg));
        }
    } else if (seg > MinLeg) {
        // With neither in nor out the sphere just shows at the centre for the segment.
        pass->AppendInterval(seg);
    }
    pass->AppendCallback([handle, c] {
        if (Engine::Transform* s = handle.Get()) {
            s->Owner().SetActive(false);
            s->SetLocalPosition(c);
        }
    });
    if (tail > MinLeg) pass->AppendInterval(tail);
    // Only the pass loops. The start delay sits in the outer sequence and so runs once: with a
    // delay of 0.3, a segment of 0.4 and a tail of 0.6, the sphere shows from 0.3 to 0.7, then
    // from 1.3 to 1.7.
    pass->SetLoops(-1);

    auto outer = Engine::Sequence::Create();
    if (startDelay > MinLeg) outer->AppendInterval(startDelay);
    outer->Append(pass);
    outer->SetRealTime(true);
    _running.push_back(outer);
}
