/*
 * Fills one chapter's container with freshly made cards. BuildCards first rejects a container that
 * encloses the chapter, then empties it, then copies the template once per record and hands the
 * record to the copy's Bind.
 */
#include "Code/Views/Equipment/EquipmentChapterUI.h"

#include "Code/Views/Equipment/UpgradeCardUI.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Di/Injector.h"

void EquipmentChapterUI::Describe(Engine::Fields& f) { f("_content", _content); }

void EquipmentChapterUI::InjectFields(Engine::Injector& in) { in(_container); }

void EquipmentChapterUI::BuildCards(const std::vector<CardData>* cards, const UpgradeCardUI* cardTemplate) {
    Engine::Transform* content = _content.Get();
    // Emptying a container that holds the chapter itself would destroy the chapter (and
    // what else the container holds) while it is building.
    if (content && Owner().IsChildOf(&content->Owner())) {
        // The flag silences only the repeated message; the build is refused every time.
        if (!_reportedOwnContent)
            Engine::Log::Error("[EquipmentChapterUI] " + Owner().Name() +
                               ": _content holds the chapter itself; its cards are not built.");
        _reportedOwnContent = true;
        return;
    }
    if (content) {
        // Runs backwards because each immediate removal shifts the children after it.
        for (int i = content->ChildCount() - 1; i >= 0; --i) Engine::DestroyImmediate(&content->GetChild(i)->Owner());
    }
    // Checked after the clearing, so a null list or template leaves an empty chapter, not stale
    // cards.
    if (!cards || !cardTemplate) return;
    for (const CardData& card : *cards) {
        Engine::InstantiateOptions options;
        options.Parent = content;
        // The container also fills the copy's injected fields, such as the card's sound control; a
        // plain copy goes without them.
        Engine::SceneObject* copy = _container ? _container->InstantiateInjected(cardTemplate->Owner(), options)
                                               : Engine::Instantiate(cardTemplate->Owner(), options);
        if (!copy) continue;
        if (auto* ui = copy->GetComponent<UpgradeCardUI>())
            ui->Bind(card.Type, card.DisplayName, card.IconUnlocked, card.IconLocked, card.Unlocked,
                     card.UnlockAtLocationIndex, card.OnClick);
    }
}
