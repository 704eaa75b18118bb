#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Render/Sprite.h"

namespace Engine {

// Draws a sprite (or a plain tinted quad without one) in the object's X/Z plane
// when `_flat` (the image's top towards +Z), else in its X/Y plane (top towards
// +Y), centred on the object; `_size` is in world units. Sprites are blended back
// to front; at equal depth a higher `_sortingOrder` is drawn over a lower one.
class SpriteRenderer : public Component {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    const AssetRef<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(AssetRef<Sprite> s) { _sprite = std::move(s); }
    Vec2 Size() const { return _size; }
    void SetSize(const Vec2& size) { _size = size; }
    bool Flat() const { return _flat; }
    void SetFlat(bool flat) { _flat = flat; }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool e) { _enabled = e; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    void Describe(Fields& f) override {
        f("_sprite", _sprite)("_color", _color)("_size", _size)("_flat", _flat)("_enabled", _enabled)("_sortingOrder",
                                                                                                        _sortingOrder);
    }

private:
    AssetRef<Sprite> _sprite;
    Color _color{1, 1, 1, 1};
    Vec2 _size{1.0f, 1.0f};
    bool _flat = true;
    bool _enabled = true;
    int _sortingOrder = 0;
};

}  // namespace Engine
