/*
 * Fills the equipment screen from the saved progress and the turret configuration. OnEnable builds
 * the chapters and starts listening for purchases; each purchase builds them again until OnDisable
 * stops the listening. A build sorts the configured turrets into one list per chapter and hands
 * each list over, and a clicked card comes back through OnCardClicked, which opens the popup.
 */
#include "Code/Views/Equipment/EquipmentWindow.h"

#include <algorithm>

#include "Code/Configs/TurretUpgradesConfig.h"
#include "Code/Data/SavedData.h"
#include "Code/Views/Equipment/EquipmentChapterUI.h"
#include "Code/Views/Equipment/UpgradeCardUI.h"
#include "Code/Views/Equipment/UpgradePopupUI.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Core/Format.h"
#include "Engine/Di/Injector.h"

void EquipmentWindow::Describe(Engine::Fields& f) {
    f("_equipmentChapters", _equipmentChapters)("_upgradeCardPrefab", _upgradeCardPrefab)(
        "_upgradePopup", _upgradePopup)("_coinsText", _coinsText)("_icons", _icons);
}

// Templates may be absent; SpriteNamed then returns empty references and the mapped icons take
// over.
void EquipmentWindow::InjectFields(Engine::Injector& in) { in(_saved)(_config).Optional(_templates); }

void EquipmentWindow::OnEnable() {
    BuildAllChapters();
    if (UpgradePopupUI* popup = _upgradePopup.Get())
        _purchasedHandler = popup->OnPurchased.Add([this] { OnPurchased(); });
}

void EquipmentWindow::OnDisable() {
    // Pairs with the Add in OnEnable. A handler left behind would rebuild a disabled window, and
    // one more would pile up with each opening.
    if (UpgradePopupUI* popup = _upgradePopup.Get()) popup->OnPurchased.Remove(_purchasedHandler);
    _purchasedHandler = {};
}

void EquipmentWindow::OnPurchased() { BuildAllChapters(); }

Engine::AssetRef<Engine::Sprite> EquipmentWindow::SpriteNamed(const std::string& name) const {
    if (name.empty() || !_templates) return {};
    return _templates->Assets().Get<Engine::Sprite>(name);
}

void EquipmentWindow::BuildAllChapters() {
    if (_coinsText && _saved) _coinsText->SetText(Engine::ToPlainInt(_saved->Coins));
    // The coins are written before this test, so they are refreshed even when there is nothing to
    // build; cards already shown then stay.
    if (_equipmentChapters.empty() || !_config || _config->Entries().empty()) return;

    const int chapters = static_cast<int>(_equipmentChapters.size());
    std::vector<std::vector<EquipmentChapterUI::CardData>> lists(static_cast<std::size_t>(chapters));
    // Without saved data the location counts as 0, so only turrets with an unlock index of 0 or
    // less are unlocked.
    const int location = _saved ? _saved->Location : 0;
    for (const auto& slot : _config->Entries()) {
        if (!slot || slot->Levels.empty()) continue;
        const TurretUpgradeData& entry = *slot;
        auto [name, fallback] = ResolveNameAndFallbackIcon(entry.TurretType);
        Engine::AssetRef<Engine::Sprite> unlockedIcon = SpriteNamed(entry.IconUnlocked);
        if (!unlockedIcon) unlockedIcon = fallback;
        Engine::AssetRef<Engine::Sprite> lockedIcon = SpriteNamed(entry.IconLocked);
        if (!lockedIcon) lockedIcon = fallback;
        // With 3 chapters, a turret that unlocks at location 5 is listed in the last one, index 2.
        // The unlock test uses the unclamped 5, so reaching location 2 does not unlock it.
        const int chapter = std::clamp(entry.UnlockAtLocationIndex, 0, chapters - 1);
        const bool unlocked = location >= entry.UnlockAtLocationIndex;
        lists[static_cast<std::size_t>(chapter)].emplace_back(
            entry.TurretType, name, unlockedIcon, lockedIcon, unlocked, entry.UnlockAtLocationIndex,
            [this](PlaceableObjectType type) { OnCardClicked(type); });
    }
    // Chapters without turrets are built as well, since the empty list is what clears their old
    // cards.
    for (int i = 0; i < chapters; ++i) {
        if (EquipmentChapterUI* chapter = _equipmentChapters[static_cast<std::size_t>(i)].Get())
            chapter->BuildCards(&lists[static_cast<std::size_t>(i)], _upgradeCardPrefab.Get());
    }
}

std::pair<std::string, Engine::AssetRef<Engine::Sprite>> EquipmentWindow::ResolveNameAndFallbackIcon(
    PlaceableObjectType type) const {
    // The first mapping for the type wins; a type without one gets its enum name and no icon.
    for (const TurretIconMapping& mapping : _icons)
        if (mapping.Type == type) return {mapping.DisplayName, mapping.Icon};
    return {ToString(type), {}};
}

void EquipmentWindow::OnCardClicked(PlaceableObjectType type) {
    UpgradePopupUI* popup = _upgradePopup.Get();
    if (!popup || !_config) return;
    auto [name, icon] = ResolveNameAndFallbackIcon(type);
    // A type without an entry still opens the popup, with the mapped icon. When the entry names a
    // sprite that is found, that one is preferred, as on the unlocked cards.
    if (const TurretUpgradeData* entry = _config->GetEntry(type)) {
        if (Engine::AssetRef<Engine::Sprite> own = SpriteNamed(entry->IconUnlocked)) icon = own;
    }
    popup->Open(type, name, icon);
}
