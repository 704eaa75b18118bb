#pragma once
#include "Engine/Core/Fields.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Graphic.h"

namespace Engine {

// How much of an image is drawn. Radial360 sweeps clockwise from the top.
enum class FillMethod { None = 0, Radial360 = 1 };

template <>
const EnumNames* EnumNamesOf<FillMethod>();

// A user-interface image: a sprite (or a plain rectangle without one) tinted by
// the colour, optionally drawn only in part by a radial fill. (Named apart from
// the renderer's pixel buffer type.)
class UiImage : public Graphic {
    ENGINE_COMPONENT(UiImage)
public:
    void Describe(Fields& f) override;

    const AssetRef<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(AssetRef<Sprite> sprite) { _sprite = std::move(sprite); }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    // Always within 0..1 (content may hold anything; NaN reads as 0).
    float FillAmount() const;
    void SetFillAmount(float amount);
    // The swept angle of a radial fill in degrees, 0..360; 360 without a fill.
    float FilledDegrees() const;

private:
    AssetRef<Sprite> _sprite;
    FillMethod _fillMethod = FillMethod::None;
    float _fillAmount = 1.0f;
};

}  // namespace Engine
