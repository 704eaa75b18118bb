/*
 * Runs the purchase popup for one turret at a time, drawing on the level config and the saved
 * profile. Open remembers the turret, its name and its icon, derives every label from the config
 * entry and the saved level, and then activates the object. Buy tests the same data again, changes
 * coins and level, and goes back through Open so that the labels follow. A saved level is an index
 * into the entry's Levels, so the last index is the highest level.
 */
#include "Code/Views/Equipment/UpgradePopupUI.h"

#include <algorithm>
#include <utility>

#include "Code/Configs/TurretUpgradesConfig.h"
#include "Code/Data/GameEvents.h"
#include "Code/Data/SavedData.h"
#include "Code/Data/SavingExtension.h"
#include "Code/Other/SoundControl.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/Injector.h"

namespace {

// The entry of `type` when it has levels; null otherwise.
const TurretUpgradeData* EntryWithLevels(const TurretUpgradesConfig* config, PlaceableObjectType type) {
    // A missing config, a missing entry and an empty level list all come out as null, so callers
    // can compute size() - 1 and never get -1.
    const TurretUpgradeData* entry = config ? config->GetEntry(type) : nullptr;
    return entry && !entry->Levels.empty() ? entry : nullptr;
}

void SetText(const Engine::Ref<Engine::Text>& label, const std::string& text) {
    if (Engine::Text* t = label.Get()) t->SetText(text);
}

}  // namespace

void UpgradePopupUI::Describe(Engine::Fields& f) {
    f("_icon", _icon)("_title", _title)("_currentDamageAddText", _currentDamageAddText)(
        "_nextDamageAddText", _nextDamageAddText)("_priceText", _priceText)("_buyButton", _buyButton)(
        "_closeButton", _closeButton);
}

void UpgradePopupUI::InjectFields(Engine::Injector& in) {
    in(_saved)(_savingExtension)(_gameEvents)(_config)(_soundControl);
}

// Set up with the screen, before the first Open; the popup starts hidden.
void UpgradePopupUI::OnCreate() {
    if (Engine::Button* close = _closeButton.Get()) {
        _closeHandler = close->OnClick.Add([this] {
            if (_soundControl) _soundControl->UIClickFeedback();
            Close();
        });
    }
    if (Engine::Button* buy = _buyButton.Get()) {
        _buyHandler = buy->OnClick.Add([this] {
            if (_soundControl) _soundControl->UIClickFeedback();
            Buy();
        });
    }
    Owner().SetActive(false);
}

// Both handlers capture this, so they must not outlive the popup on a button that stays.
void UpgradePopupUI::OnDestroy() {
    if (Engine::Button* close = _closeButton.Get()) close->OnClick.Remove(_closeHandler);
    if (Engine::Button* buy = _buyButton.Get()) buy->OnClick.Remove(_buyHandler);
}

void UpgradePopupUI::Open(PlaceableObjectType type, const std::string& displayName,
                          Engine::AssetRef<Engine::Sprite> displayIcon) {
    _type = type;
    // Buy passes _displayName itself, so the argument may be the very member assigned here; the
    // text then stays as it was.
    _displayName = displayName.empty() ? ToString(type) : displayName;
    _displayIcon = std::move(displayIcon);

    SetText(_title, _displayName);
    if (Engine::UiImage* icon = _icon.Get()) icon->SetSprite(_displayIcon);

    Engine::Button* buy = _buyButton.Get();
    if (const TurretUpgradeData* entry = EntryWithLevels(_config, _type)) {
        const int last = static_cast<int>(entry->Levels.size()) - 1;
        // A saved level beyond the list is shown as the highest one: with 4 levels, a saved 7
        // becomes index 3 and the popup reads "Max level".
        const int level = std::clamp(GetTurretLevel(_type), 0, last);
        const float current = entry->Levels[static_cast<std::size_t>(level)].DamageAdd;
        SetText(_currentDamageAddText, Engine::Format("{0:0.#}", current));
        if (level + 1 <= last) {
            const TurretLevelData& next = entry->Levels[static_cast<std::size_t>(level + 1)];
            // Buy applies the same floor of 0, so the price shown is the price taken.
            const int cost = std::max(next.Cost, 0);
            // DamageAdd is a level's total, not its step: going from 5 to 7.5 shows "+2.5".
            SetText(_nextDamageAddText, Engine::Format("+{0:0.#}", next.DamageAdd - current));
            SetText(_priceText, Engine::ToPlainInt(cost));
            if (buy) buy->SetInteractable(_saved && _saved->Coins >= cost);
        } else {
            SetText(_nextDamageAddText, "Max level");
            SetText(_priceText, "-");
            if (buy) buy->SetInteractable(false);
        }
    } else {
        SetText(_currentDamageAddText, "0");
        SetText(_nextDamageAddText, "No upgrades");
        SetText(_priceText, "-");
        if (buy) buy->SetInteractable(false);
    }
    Owner().SetActive(true);
}

// The profile changes in memory first; it is saved as the very last step.
void UpgradePopupUI::Buy() {
    const TurretUpgradeData* entry = EntryWithLevels(_config, _type);
    if (!entry || !_saved) return;
    const int level = GetTurretLevel(_type);
    // Keeps level + 1 a valid index: with 4 levels, level 2 may buy index 3, while level 3 or
    // above stops here.
    if (level >= static_cast<int>(entry->Levels.size()) - 1) return;
    const int cost = std::max(entry->Levels[static_cast<std::size_t>(level + 1)].Cost, 0);
    if (_saved->Coins < cost) return;

    _saved->Coins -= cost;
    // Listeners run before the new level is written, so one that asks for the turret's level still
    // gets the old one.
    if (_gameEvents && _gameEvents->CoinsChanged.Count() > 0) _gameEvents->CoinsChanged(_saved->Coins);
    SetTurretLevel(_type, level + 1);
    Open(_type, _displayName, _displayIcon);
    if (OnPurchased.Count() > 0) OnPurchased();
    if (_savingExtension) _savingExtension->Save();
}

void UpgradePopupUI::Close() { Owner().SetActive(false); }

int UpgradePopupUI::GetTurretLevel(PlaceableObjectType type) const {
    return _saved ? _saved->TurretLevel(type) : 0;
}

void UpgradePopupUI::SetTurretLevel(PlaceableObjectType type, int newLevel) {
    if (!_saved) return;
    newLevel = std::max(newLevel, 0);
    // Only the first state of this type is updated.
    for (TurretUpgradeState& state : _saved->TurretUpgrades) {
        if (state.Type == type) {
            state.Level = newLevel;
            return;
        }
    }
    TurretUpgradeState added;
    added.Type = type;
    // Setting a level does not unlock the turret; a state created here starts locked.
    added.Unlocked = false;
    added.Level = newLevel;
    _saved->TurretUpgrades.push_back(added);
}
