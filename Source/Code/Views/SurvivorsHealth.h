#pragma once
#include "Code/Interfaces/Combat/IAttackable.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Di/IInjectable.h"

class GameEvents;
class GameUI;
class SessionData;

// The survivors' health on the roof, mirrored into the session for the labels.
// When it reaches 0 the level is lost: reported once and GameOver requested once.
// Every change is written into the battle display's health label at once, so the
// label never shows a value the survivors no longer have (a bullet's hit included).
class SurvivorsHealth : public Engine::Behaviour, public Engine::IInjectable, public IAttackable {
    ENGINE_COMPONENT(SurvivorsHealth)
public:
    void Describe(Engine::Fields& f) override { f("_maxHealth", _maxHealth); }
    void InjectFields(Engine::Injector& in) override;

    Engine::Transform& transform() override { return GetTransform(); }
    bool IsAlive() const override { return _current > 0; }
    // A hit of 0 or less changes nothing; the direction is not used.
    void ApplyDamage(int amount, Engine::Vec3 bulletDirection) override;
    void RestoreToFull();

    int Current() const { return _current; }
    // The authored full health; read when the object is created.
    void SetMaxHealth(int health) { _maxHealth = health; }

protected:
    void OnCreate() override;

private:
    void ShowHealth();

    int _maxHealth = 5;
    SessionData* _session = nullptr;
    GameEvents* _events = nullptr;
    GameUI* _gameUI = nullptr;  // absent outside a game scene: then no label is written
    int _current = 0;
};
