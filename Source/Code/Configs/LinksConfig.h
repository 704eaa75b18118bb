#pragma once
#include <string>
#include <utility>

#include "Engine/Core/Fields.h"

// The addresses the settings screen can open.
class LinksConfig {
public:
    // What a designer authors. Code makes a record the same way, naming only
    // what differs from a new record: LinksConfig({.Field = value}).
    struct Values {
        std::string PrivacyPolicy{};
        std::string TermsOfService{};
        std::string Support{};
    };

    LinksConfig() = default;
    explicit LinksConfig(Values values) : _values(std::move(values)) {}

    const std::string& PrivacyPolicy() const { return _values.PrivacyPolicy; }
    const std::string& TermsOfService() const { return _values.TermsOfService; }
    const std::string& Support() const { return _values.Support; }

    void Describe(Engine::Fields& f) {
        f("PrivacyPolicy", _values.PrivacyPolicy)("TermsOfService", _values.TermsOfService)("Support", _values.Support);
    }

private:
    Values _values;
};
