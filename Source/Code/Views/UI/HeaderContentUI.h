#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Object.h"
#include "Engine/UI/RectTransform.h"

// One of the header bar's content panels; the header shows one at a time.
class HeaderContentUI : public Engine::Behaviour {
    ENGINE_COMPONENT(HeaderContentUI)
public:
    void Describe(Engine::Fields& f) override { f("RectTransform", RectTransform); }

    Engine::Ref<Engine::RectTransform> RectTransform;
};
