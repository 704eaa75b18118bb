#include "Engine/Physics/QueryTree.h"

#include <btBulletCollisionCommon.h>

namespace Engine {

namespace {

// Half a box's surface: the odds that a ray through its parent enters it go with it.
float HalfArea(const btDbvtVolume& box) {
    const btVector3 e = box.Maxs() - box.Mins();
    return e.x() * e.y() + e.y() * e.z() + e.z() * e.x();
}

// Opens the widest inner node of the `count` in `slots` into its two children,
// while there is room for four; returns how many slots are used. A node whose
// children are both leaves so joins its parent's, and a walk meets fewer nodes.
int Collapse(const btDbvtNode* slots[4], int count) {
    while (count < 4) {
        int widest = -1;
        float area = -1.0f;
        for (int k = 0; k < count; ++k)
            if (slots[k]->isinternal() && HalfArea(slots[k]->volume) > area) {
                area = HalfArea(slots[k]->volume);
                widest = k;
            }
        if (widest < 0) break;
        const btDbvtNode* open = slots[widest];
        slots[widest] = open->childs[0];
        slots[count++] = open->childs[1];
    }
    return count;
}

}  // namespace

void QueryTree::Build(const btDbvtBroadphase& broadphase, const LeafOf& leafOf) {
    _nodes.clear();
    _entries.clear();
    _built = true;
    // The top node holds both trees, each opened as far as room allows.
    const btDbvtNode* tops[4];
    int count = 0;
    for (const btDbvt& set : broadphase.m_sets)
        if (set.m_root) tops[count++] = set.m_root;
    if (count == 0) return;
    count = Collapse(tops, count);
    _nodes.emplace_back();
    for (int k = 0; k < count; ++k) {
        const btDbvtNode* child = tops[k];
        for (int i = 0; i < 3; ++i) {
            _nodes[0].Lo[i][k] = child->volume.Mins()[i];
            _nodes[0].Hi[i][k] = child->volume.Maxs()[i];
        }
        unsigned layers = 0, solid = 0;
        const int ref = Pack(child, leafOf, layers, solid);
        _nodes[0].Child[k] = ref;
        _nodes[0].Layers[k] = layers;
        _nodes[0].Solid[k] = solid;
        _nodes[0].Used |= 1 << k;
    }
    // A node taken from the stack puts back at most four: three more per inner node.
    _stack.resize(3 * _nodes.size() + 4);
}

int QueryTree::Pack(const void* opaque, const LeafOf& leafOf, unsigned& layers, unsigned& solid) {
    const auto* node = static_cast<const btDbvtNode*>(opaque);
    if (node->isleaf()) {
        const Leaf leaf = leafOf(*static_cast<const btBroadphaseProxy*>(node->data));
        // A layer outside 0..31 is on no mask: its leaf is never opened, as a cast would skip it.
        layers = leaf.Layer >= 0 && leaf.Layer < 32 ? 1u << leaf.Layer : 0u;
        solid = leaf.Trigger ? 0u : layers;
        _entries.push_back(leaf.Entry);
        return ~static_cast<int>(_entries.size() - 1);
    }
    const btDbvtNode* slots[4] = {node->childs[0], node->childs[1]};
    const int count = Collapse(slots, 2);
    layers = solid = 0;
    const std::size_t at = _nodes.size();
    _nodes.emplace_back();
    for (int k = 0; k < count; ++k) {
        for (int i = 0; i < 3; ++i) {
            _nodes[at].Lo[i][k] = slots[k]->volume.Mins()[i];
            _nodes[at].Hi[i][k] = slots[k]->volume.Maxs()[i];
        }
        unsigned childLayers = 0, childSolid = 0;
        const int ref = Pack(slots[k], leafOf, childLayers, childSolid);  // may grow _nodes: index again afterwards
        _nodes[at].Child[k] = ref;
        _nodes[at].Layers[k] = childLayers;
        _nodes[at].Solid[k] = childSolid;
        _nodes[at].Used |= 1 << k;
        layers |= childLayers;
        solid |= childSolid;
    }
    return static_cast<int>(at);
}

}  // namespace Engine
