/*
 * Shows one turret card and passes its press on. Bind stores the callback, type and lock state,
 * then sets the texts and sprites and lets ApplyLockState switch the visuals. A press plays the
 * click sound, if a sound control was injected, and then reaches the callback through
 * OnCardClicked.
 */
#include "Code/Views/Equipment/UpgradeCardUI.h"

#include <utility>

#include "Code/Other/SoundControl.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/Injector.h"

void UpgradeCardUI::Describe(Engine::Fields& f) {
    f("_icon", _icon)("_lockedIcon", _lockedIcon)("_title", _title)("_button", _button);
    f("_unlockOverlay", _unlockOverlay)("_lockOverlay", _lockOverlay)("_lockText", _lockText);
}

void UpgradeCardUI::InjectFields(Engine::Injector& in) { in.Optional(_soundControl); }

void UpgradeCardUI::OnCreate() {
    if (Engine::Button* button = _button.Get()) {
        // The sound control is looked up at press time, so injection may come after creation. The
        // handler captures this card, hence the kept handle that OnDestroy uses to remove it.
        _pressHandler = button->OnClick.Add([this] {
            if (_soundControl) _soundControl->UIClickFeedback();
            OnCardClicked();
        });
    }
}

void UpgradeCardUI::OnDestroy() {
    if (Engine::Button* button = _button.Get()) button->OnClick.Remove(_pressHandler);
}

void UpgradeCardUI::OnCardClicked() {
    // Repeats the lock condition besides the button's interactable state, so a locked card calls
    // nothing however this is reached.
    if (_unlocked && _onClick) _onClick(_type);
}

void UpgradeCardUI::Bind(PlaceableObjectType type, const std::string& title,
                         Engine::AssetRef<Engine::Sprite> iconUnlocked, Engine::AssetRef<Engine::Sprite> iconLocked,
                         bool unlocked, int unlockChapterIndex, ClickHandler onClick) {
    _onClick = std::move(onClick);
    _type = type;
    _unlocked = unlocked;
    if (Engine::Text* t = _title.Get()) t->SetText(title.empty() ? ToString(type) : title);
    // Read before iconLocked is moved into the image below; afterwards it could no longer tell
    // whether an icon was given.
    const bool hasLockedIcon = static_cast<bool>(iconLocked);
    if (Engine::UiImage* icon = _icon.Get()) icon->SetSprite(std::move(iconUnlocked));
    if (Engine::UiImage* locked = _lockedIcon.Get()) locked->SetSprite(std::move(iconLocked));
    // Needs _unlocked to be set already, since the visuals are chosen from that field and not from
    // the argument.
    ApplyLockState(hasLockedIcon);
    // Location indices start at 0 and the label at 1, so index 2 reads "Chapter 3". Widening keeps
    // the largest index from overflowing.
    if (Engine::Text* t = _lockText.Get())
        t->SetText(unlocked ? std::string()
                            : Engine::Format("Chapter {0}", static_cast<long long>(unlockChapterIndex) + 1));
}

void UpgradeCardUI::Bind(PlaceableObjectType type, const std::string& title,
                         Engine::AssetRef<Engine::Sprite> iconUnlocked, bool unlocked, int unlockChapterIndex,
                         ClickHandler onClick) {
    // The empty locked icon keeps the locked image hidden even while the card is locked.
    Bind(type, title, std::move(iconUnlocked), {}, unlocked, unlockChapterIndex, std::move(onClick));
}

void UpgradeCardUI::SetUnlocked(bool unlocked) {
    _unlocked = unlocked;
    // No icon is passed here, so a locked card shows whatever sprite its locked image already
    // holds.
    ApplyLockState(true);
    if (Engine::Text* t = _lockText.Get()) t->SetText("");
}

void UpgradeCardUI::ApplyLockState(bool showLockedIcon) {
    if (Engine::UiImage* icon = _icon.Get()) icon->Owner().SetActive(_unlocked);
    if (Engine::UiImage* locked = _lockedIcon.Get()) locked->Owner().SetActive(!_unlocked && showLockedIcon);
    if (Engine::SceneObject* lockOverlay = _lockOverlay.Get()) {
        if (Engine::SceneObject* unlockOverlay = _unlockOverlay.Get()) unlockOverlay->SetActive(_unlocked);
        lockOverlay->SetActive(!_unlocked);
    }
    if (Engine::Button* button = _button.Get()) button->SetInteractable(_unlocked);
}
