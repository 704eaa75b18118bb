#pragma once
#include <memory>
#include <string>

#include "Engine/Core/Fields.h"
#include "Engine/Core/Log.h"
#include "Engine/Di/DiContainer.h"

// Binds an authored configuration record. A record that could not be loaded is
// reported once and replaced by one with its defaults, so the game goes on.
template <class T>
void BindConfig(Engine::DiContainer& container, const Engine::AssetRef<T>& record, const char* installer,
                const char* field) {
    std::shared_ptr<T> instance = record.Shared();
    if (!instance) {
        Engine::Log::Error(std::string("[") + installer + "] " + field + " is not set; using defaults.");
        instance = std::make_shared<T>();
    }
    container.BindInstance<T>(instance);
}
