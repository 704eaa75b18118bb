/*
 * Turns one reward item into the card's icon and count. SetReward branches on the item's kind and
 * reads the item during the call without keeping the pointer, so the caller's item need not
 * outlive the call. The injected template library is needed just for unlock icons.
 */
#include "Code/Views/UI/RewardCardUI.h"

#include "Code/Configs/TurretUpgradeData.h"
#include "Code/Configs/TurretUpgradesConfig.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/Injector.h"

void RewardCardUI::InjectFields(Engine::Injector& in) { in.Optional(_templates); }

void RewardCardUI::SetReward(const RewardService::RewardItem* item, const Engine::AssetRef<Engine::Sprite>& coinsIcon,
                             const TurretUpgradesConfig* turretsConfig) {
    if (!item) {
        Owner().SetActive(false);
        return;
    }
    switch (item->Kind) {
        case RewardService::RewardKind::Coins:
            if (_icon) _icon->SetSprite(coinsIcon);
            if (_count) {
                // Undoes the hiding done by a turret unlock, so one card can show either kind in
                // turn.
                _count->Owner().SetActive(true);
                _count->SetText(Engine::ToPlainInt(item->Coins));
            }
            break;
        case RewardService::RewardKind::TurretUnlock:
            if (turretsConfig && item->TurretType) {
                const TurretUpgradeData* entry = turretsConfig->GetEntry(*item->TurretType);
                // When any link of this chain is missing, the icon keeps the sprite it had.
                if (entry && !entry->IconUnlocked.empty() && _icon && _templates) {
                    auto sprite = _templates->Assets().Get<Engine::Sprite>(entry->IconUnlocked);
                    if (sprite) _icon->SetSprite(sprite);
                }
            }
            if (_count) _count->Owner().SetActive(false);
            break;
        default:
            break;
    }
}
