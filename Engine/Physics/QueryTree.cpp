#include "Engine/Physics/QueryTree.h"

#include <btBulletCollisionCommon.h>

namespace Engine {

void QueryTree::Build(const btDbvtBroadphase& broadphase, const LeafOf& leafOf) {
    _nodes.clear();
    _leaves.clear();
    _built = true;
    // The top node holds both trees: each root, or the two children of a root.
    const btDbvtNode* tops[4];
    int count = 0;
    for (const btDbvt& set : broadphase.m_sets) {
        const btDbvtNode* root = set.m_root;
        if (!root) continue;
        if (root->isleaf()) {
            tops[count++] = root;
        } else {
            tops[count++] = root->childs[0];
            tops[count++] = root->childs[1];
        }
    }
    if (count == 0) return;
    _nodes.emplace_back();
    for (int k = 0; k < count; ++k) {
        const btDbvtNode* child = tops[k];
        for (int i = 0; i < 3; ++i) {
            _nodes[0].Lo[i][k] = child->volume.Mins()[i];
            _nodes[0].Hi[i][k] = child->volume.Maxs()[i];
        }
        const int ref = Pack(child, leafOf);
        _nodes[0].Child[k] = ref;
        _nodes[0].Used |= 1 << k;
    }
    // A node taken from the stack puts back at most four: three more per inner node.
    _stack.resize(3 * _nodes.size() + 4);
}

int QueryTree::Pack(const void* opaque, const LeafOf& leafOf) {
    const auto* node = static_cast<const btDbvtNode*>(opaque);
    if (node->isleaf()) {
        _leaves.push_back(leafOf(*static_cast<const btBroadphaseProxy*>(node->data)));
        return ~static_cast<int>(_leaves.size() - 1);
    }
    // The children of both children, or a child itself where it is a leaf.
    const btDbvtNode* slots[4];
    int count = 0;
    for (const btDbvtNode* child : node->childs) {
        if (child->isleaf()) {
            slots[count++] = child;
        } else {
            slots[count++] = child->childs[0];
            slots[count++] = child->childs[1];
        }
    }
    const std::size_t at = _nodes.size();
    _nodes.emplace_back();
    for (int k = 0; k < 4; ++k) {
        if (k >= count) break;
        for (int i = 0; i < 3; ++i) {
            _nodes[at].Lo[i][k] = slots[k]->volume.Mins()[i];
            _nodes[at].Hi[i][k] = slots[k]->volume.Maxs()[i];
        }
        const int ref = Pack(slots[k], leafOf);  // may grow _nodes: index again afterwards
        _nodes[at].Child[k] = ref;
        _nodes[at].Used |= 1 << k;
    }
    return static_cast<int>(at);
}

}  // namespace Engine
