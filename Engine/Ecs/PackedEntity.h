#pragma once

namespace Engine::Ecs {

// An entity id together with the generation it had when packed. Ids are reused
// after deletion, so a system that remembers an entity across frames keeps one
// of these and asks the world to unpack it: a reused id carries a newer
// generation and no longer unpacks.
struct PackedEntity {
    int Id = -1;
    int Gen = 0;

    friend bool operator==(const PackedEntity&, const PackedEntity&) = default;
};

}  // namespace Engine::Ecs
