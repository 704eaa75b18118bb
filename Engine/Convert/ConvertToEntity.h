#pragma once
#include "Engine/Core/Component.h"

namespace Engine {

// The authoring container: an object carrying it becomes one entity, and every
// component provider beside it adds its component to that entity.
class ConvertToEntity : public Component {
    ENGINE_COMPONENT(ConvertToEntity)
public:
    // Remove the providers and this container once converted.
    bool RemoveAfterConversion() const { return _removeAfterConversion; }
    void SetRemoveAfterConversion(bool remove) { _removeAfterConversion = remove; }
    // An object is converted once; a second conversion is refused.
    bool IsConverted() const { return _converted; }
    int ConvertedEntity() const { return _entity; }
    void Describe(Fields& f) override { f("RemoveAfterConversion", _removeAfterConversion); }

private:
    friend class EntityConverter;
    bool _removeAfterConversion = false;
    bool _converted = false;  // run-time mark, never authored or cloned
    int _entity = -1;
};

}  // namespace Engine
