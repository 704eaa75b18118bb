/*
 * Turns objects that carry a ConvertToEntity into entities of an ECS world. ConvertScene and
 * InstantiateAndConvert both end in ConvertObject, which makes the entity and lets the object's
 * providers fill it.
 */
#include "Engine/Convert/EntityConverter.h"

#include "Engine/Convert/ComponentProvider.h"
#include "Engine/Convert/ConvertToEntity.h"

namespace Engine {

int EntityConverter::ConvertObject(SceneObject& object, Ecs::World& world) {
    auto* container = object.GetComponent<ConvertToEntity>();
    if (!container || container->_converted) return -1;
    // Marked before the providers run, so a repeated call for this object returns -1.
    container->_converted = true;
    int entity = world.NewEntity();
    container->_entity = entity;
    for (auto* provider : object.GetComponents<ComponentProviderBase>()) provider->AddTo(world, entity);
    if (container->_removeAfterConversion) {
        // Removed only after every provider has added its value; the container goes last because
        // its flag decides this branch.
        for (auto* provider : object.GetComponents<ComponentProviderBase>()) DestroyImmediate(provider);
        DestroyImmediate(container);
    }
    return entity;
}

int EntityConverter::ConvertScene(const Scene& scene, Ecs::World& world) {
    // Collect first: conversion may remove containers.
    std::vector<Ref<SceneObject>> objects;
    scene.ForEachObject([&](SceneObject& o) {
        if (o.GetComponent<ConvertToEntity>()) objects.emplace_back(&o);
    });
    int count = 0;
    // Each Ref is tested again, since converting one object may have destroyed a later one.
    for (auto& o : objects)
        if (o && ConvertObject(*o, world) >= 0) ++count;
    return count;
}

SceneObject* EntityConverter::InstantiateAndConvert(const SceneObject& original, Ecs::World& world,
                                                    const InstantiateOptions& options) {
    // Checked on the original, so nothing has been instantiated when this throws.
    if (!original.GetComponent<ConvertToEntity>())
        throw ConversionError("Template '" + original.Name() + "' has no ConvertToEntity on its root.");
    SceneObject* copy = Instantiate(original, options);
    if (copy) ConvertObject(*copy, world);
    return copy;
}

}  // namespace Engine
