#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Engine/Core/MathUtil.h"

class btDbvtBroadphase;
class btBroadphaseProxy;

namespace Engine {

// A ray's inverse direction for slab tests against boxes. An axis the ray runs
// along gets an inverse so large that an origin between that axis's faces sets
// no bound and one outside them a bound beyond any length (an origin a hair
// outside may pass: boxes only pick candidates for the exact tests).
inline Vec3 SlabInverse(const Vec3& direction) {
    Vec3 inverse;
    for (int i = 0; i < 3; ++i) inverse[i] = direction[i] == 0.0f ? 1e30f : 1.0f / direction[i];
    return inverse;
}

// The collision world's trees, copied for nearest-hit casts once the scene has
// settled. Every node holds the boxes of up to four descendants of a node of the
// binary tree side by side (its two children, the widest of them opened into its
// own two while there is room), so one step tests four boxes at once and a walk
// takes well under half the steps. Each slot also keeps the layers of the leaves
// below it, which a cast filters by; a leaf keeps only its collider's entry. The
// copy is only right while the trees stay as they were: the world drops it on
// any change and makes it again once nothing has changed for a whole frame.
class QueryTree {
public:
    // What a tree leaf's proxy is, as the copy is made: the entry is what a cast visits.
    struct Leaf {
        void* Entry = nullptr;
        int Layer = -1;  // -1 passes no layer mask
        bool Trigger = false;
    };
    using LeafOf = std::function<Leaf(const btBroadphaseProxy&)>;
    // Copies both trees of the broadphase.
    void Build(const btDbvtBroadphase& broadphase, const LeafOf& leafOf);
    void Drop() { _built = false; }
    bool Built() const { return _built; }

    // Visits the entry of every leaf whose box (grown by `grow`) the ray enters
    // within [0, length] and no farther than `best`, nearer boxes first; `visit`
    // may lower `best` (a box entered at exactly `best` is still visited, for
    // ties). `direction` is a unit vector. Only leaves on a layer of `layerMask`
    // are visited, and without `triggers` only those that are no trigger; a
    // branch without such a leaf is passed by unopened.
    template <class Visit>
    void WalkNearest(const Vec3& origin, const Vec3& direction, float grow, float length, const float& best,
                     int layerMask, bool triggers, Visit&& visit) const;

private:
    static constexpr int Empty = -2147483647 - 1;  // a slot without a child
    struct alignas(16) Node {
        float Lo[3][4] = {}, Hi[3][4] = {};           // per axis, the four children's low and high faces
        int Child[4] = {Empty, Empty, Empty, Empty};  // an inner node's index, ~ a leaf's index
        // Per slot, the layer bits of the leaves below it: all of them, and those that are no trigger.
        unsigned Layers[4] = {}, Solid[4] = {};
        int Used = 0;  // a bit per slot that holds a child
    };
    // Packs a node of the binary tree; `layers` and `solid` get its leaves' layer bits.
    int Pack(const void* node, const LeafOf& leafOf, unsigned& layers, unsigned& solid);

    std::vector<Node> _nodes;  // the top node first
    std::vector<void*> _entries;  // per leaf
    mutable std::vector<std::pair<float, int>> _stack;
    bool _built = false;
};

template <class Visit>
void QueryTree::WalkNearest(const Vec3& origin, const Vec3& direction, float grow, float length, const float& best,
                            int layerMask, bool triggers, Visit&& visit) const {
    if (!_built || _nodes.empty()) return;
    const Vec3 inverse = SlabInverse(direction);
    std::pair<float, int>* stack = _stack.data();
    std::size_t waiting = 0;
    stack[waiting++] = {0.0f, 0};
#if defined(__SSE2__)
    __m128 low[3], high[3], inv[3];
    for (int i = 0; i < 3; ++i) {
        low[i] = _mm_set1_ps(origin[i] + grow);   // lo - grow - origin = lo - (origin + grow)
        high[i] = _mm_set1_ps(origin[i] - grow);  // hi + grow - origin = hi - (origin - grow)
        inv[i] = _mm_set1_ps(inverse[i]);
    }
    const __m128 zero = _mm_setzero_ps(), far = _mm_set1_ps(length);
    const __m128i mask = _mm_set1_epi32(layerMask), none = _mm_setzero_si128();
#endif
    while (waiting > 0) {
        // The distance is read alone first: a node just pushed is still in the store
        // buffer, and one load spanning both of its halves would wait for it.
        const std::pair<float, int>& top = stack[--waiting];
        if (top.first > best) continue;
        const int ref = top.second;
        if (ref < 0) {
            visit(_entries[static_cast<std::size_t>(~ref)]);
            continue;
        }
        const Node& n = _nodes[static_cast<std::size_t>(ref)];
        alignas(16) float enter[4];
        int entered = 0;
#if defined(__SSE2__)
        __m128 tn = zero, tf = far;
        for (int i = 0; i < 3; ++i) {
            const __m128 a = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.Lo[i]), low[i]), inv[i]);
            const __m128 b = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.Hi[i]), high[i]), inv[i]);
            tn = _mm_max_ps(tn, _mm_min_ps(a, b));
            tf = _mm_min_ps(tf, _mm_max_ps(a, b));
        }
        const __m128 in = _mm_and_ps(_mm_cmple_ps(tn, tf), _mm_cmple_ps(tn, _mm_set1_ps(best)));
        // A slot passes if it shares a layer with the mask: its bits and the mask's are not all zero.
        const __m128i bits =
            _mm_and_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(triggers ? n.Layers : n.Solid)), mask);
        const int layered = ~_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(bits, none)));
        entered = _mm_movemask_ps(in) & n.Used & layered;
        _mm_store_ps(enter, tn);
#else
        for (int k = 0; k < 4; ++k) {
            float tn = 0.0f, tf = length;
            for (int i = 0; i < 3; ++i) {
                const float a = (n.Lo[i][k] - (origin[i] + grow)) * inverse[i];
                const float b = (n.Hi[i][k] - (origin[i] - grow)) * inverse[i];
                tn = std::max(tn, std::min(a, b));
                tf = std::min(tf, std::max(a, b));
            }
            enter[k] = tn;
            const unsigned bits = (triggers ? n.Layers[k] : n.Solid[k]) & static_cast<unsigned>(layerMask);
            if (tn <= tf && tn <= best && (n.Used >> k & 1) && bits != 0) entered |= 1 << k;
        }
#endif
        // The entered children wait farthest first, so the nearest is taken next.
        std::pair<float, int> found[4];
        int count = 0;
        for (int k = 0; k < 4; ++k) {
            if (!(entered >> k & 1)) continue;
            std::pair<float, int> c{enter[k], n.Child[k]};
            int at = count++;
            while (at > 0 && found[at - 1].first < c.first) {
                found[at] = found[at - 1];
                --at;
            }
            found[at] = c;
        }
        for (int k = 0; k < count; ++k) stack[waiting++] = found[k];
    }
}

}  // namespace Engine
