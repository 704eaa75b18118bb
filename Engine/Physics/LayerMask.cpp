/*
 * Answers layer questions from whichever table is in force at the moment of the call: the current
 * world's, or a default one without a world. No result is cached here, so a change of world shows
 * in the next call.
 */
#include "Engine/Physics/LayerMask.h"

#include "Engine/Physics/LayerTable.h"
#include "Engine/Physics/PhysicsWorld.h"

namespace Engine {

namespace {
const LayerTable& Table() {
    static const LayerTable defaults;
    auto* world = PhysicsWorld::Current();
    return world ? world->Layers() : defaults;
}

template <class Names>
int MaskOf(const Names& names) {
    const LayerTable& table = Table();
    unsigned mask = 0;
    for (const auto& name : names) {
        int layer = table.NameToLayer(name);
        // The shift is unsigned so that layer 31 can take the top bit; layers 0 and 3 give 1 | 8 =
        // 9.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}
}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> names) { return MaskOf(names); }
int LayerMask::GetMask(const std::vector<std::string>& names) { return MaskOf(names); }
int LayerMask::NameToLayer(std::string_view name) { return Table().NameToLayer(name); }
const std::string& LayerMask::LayerToName(int layer) { return Table().LayerToName(layer); }

static_assert(LayerTable::Count == 32, "LayerMask::Contains tests 32 layers");

}  // namespace Engine
