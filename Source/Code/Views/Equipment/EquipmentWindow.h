#pragma once
#include <string>
#include <utility>
#include <vector>

#include "Code/Enums/PlaceableObjectType.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Object.h"
#include "Engine/Di/IInjectable.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Text.h"

class EquipmentChapterUI;
class SavedData;
class TurretUpgradesConfig;
class UpgradeCardUI;
class UpgradePopupUI;
namespace Engine {
class TemplateLibrary;
}

// The equipment screen: every upgradable turret as a card, in one chapter per
// unlock location. Pressing an unlocked card opens the purchase popup; the cards
// and the coin label are rebuilt on every opening and after every purchase.
class EquipmentWindow : public Engine::Behaviour, public Engine::IInjectable {
    ENGINE_COMPONENT(EquipmentWindow)
public:
    // A turret's display name and the icon used when its upgrade entry has none.
    struct TurretIconMapping {
        PlaceableObjectType Type = PlaceableObjectType::Turret1;
        std::string DisplayName = "Turret";
        Engine::AssetRef<Engine::Sprite> Icon;

        void Describe(Engine::Fields& f) { f("Type", Type)("DisplayName", DisplayName)("Icon", Icon); }
    };

    void Describe(Engine::Fields& f) override;
    void InjectFields(Engine::Injector& in) override;

    void BuildAllChapters();
    void OnPurchased();
    std::pair<std::string, Engine::AssetRef<Engine::Sprite>> ResolveNameAndFallbackIcon(PlaceableObjectType type) const;
    void OnCardClicked(PlaceableObjectType type);

    const std::vector<Engine::Ref<EquipmentChapterUI>>& Chapters() const { return _equipmentChapters; }
    UpgradePopupUI* Popup() const { return _upgradePopup.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // A sprite by its asset name; empty for an empty name or without the asset library.
    Engine::AssetRef<Engine::Sprite> SpriteNamed(const std::string& name) const;

    std::vector<Engine::Ref<EquipmentChapterUI>> _equipmentChapters;
    Engine::Ref<UpgradeCardUI> _upgradeCardPrefab;
    Engine::Ref<UpgradePopupUI> _upgradePopup;
    Engine::Ref<Engine::Text> _coinsText;
    std::vector<TurretIconMapping> _icons;
    SavedData* _saved = nullptr;
    TurretUpgradesConfig* _config = nullptr;
    Engine::TemplateLibrary* _templates = nullptr;
    Engine::EventHandle _purchasedHandler;
};
