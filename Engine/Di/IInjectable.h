#pragma once

namespace Engine {

class Injector;

// Implemented by classes whose injected fields the container has to find at run
// time without knowing their type: scene components (Behaviour + IInjectable,
// found by dynamic_cast) and services reached through an interface. Plain classes
// created by type may instead just have a public `void InjectFields(Injector&)`.
//
//     void InjectFields(Injector& in) override { in(_session)(_events)(_container); }
class IInjectable {
public:
    virtual ~IInjectable() = default;
    // Lists every injected field once; each is filled by resolving its type.
    virtual void InjectFields(Injector& in) = 0;
};

}  // namespace Engine
