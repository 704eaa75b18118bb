/*
 * Turns the profile into JSON text and back, using a preference store. Loading parses the text
 * without exceptions, lets ProfileReader copy each sound member over a default profile, and
 * gathers the problems found on the way. If there are problems, the raw text is copied to a side
 * key before the profile is returned, because the next save overwrites the main key. Load returns
 * a new profile and leaves the injected pointer alone, whereas Save writes what that pointer
 * refers to, so injection has to come before saving.
 */
#include "Code/Data/SavingExtension.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Platform/PlatformServices.h"
#include "Engine/Platform/PreferenceStore.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* LogTag = "[SavingExtension] ";
// Damaged texts are kept under this key, then under "<key>.2", "<key>.3"...
constexpr const char* DamagedSuffix = ".damaged";

Json ToJson(const TurretUpgradeState& state) {
    Json out = Json::object();
    // Stored as the enumerator's number, so renumbering PlaceableObjectType changes the meaning of
    // profiles already saved.
    out["Type"] = static_cast<int>(state.Type);
    out["Unlocked"] = state.Unlocked;
    out["Level"] = state.Level;
    return out;
}

// The member names must match those in ProfileReader::Read: a name found on one side only is
// skipped without a warning, and its value is lost on reload.
Json ToJson(const SavedData& data) {
    Json out = Json::object();
    out["Location"] = data.Location;
    out["Level"] = data.Level;
    out["Coins"] = data.Coins;
    out["IsSounds"] = data.IsSounds;
    out["IsMusic"] = data.IsMusic;
    out["IsVibration"] = data.IsVibration;
    Json upgrades = Json::array();
    for (const TurretUpgradeState& state : data.TurretUpgrades) upgrades.push_back(ToJson(state));
    out["TurretUpgrades"] = std::move(upgrades);
    return out;
}

// Reads a stored text member by member onto a fresh profile, noting every part
// that could not be read so the caller can report the damage once.
class ProfileReader {
public:
    // Stays empty when the text was read without damage. Entries pile up over calls, so use a new
    // reader for each text.
    std::vector<std::string> Problems;

    // A root that is not an object gives the default profile and one problem. Otherwise each
    // member is read on its own, so one bad member does not cost the others.
    SavedData Read(const Json& root) {
        SavedData data;
        if (root.is_null()) {
            Problems.push_back("it holds null");
            return data;
        }
        if (!root.is_object()) {
            Problems.push_back(std::string("it holds ") + KindOf(root) + " instead of an object");
            return data;
        }
        ReadInt(root, "Location", data.Location, "");
        ReadInt(root, "Level", data.Level, "");
        ReadInt(root, "Coins", data.Coins, "");
        ReadBool(root, "IsSounds", data.IsSounds, "");
        ReadBool(root, "IsMusic", data.IsMusic, "");
        ReadBool(root, "IsVibration", data.IsVibration, "");
        ReadUpgrades(root, data.TurretUpgrades);
        return data;
    }

private:
    static const char* KindOf(const Json& value) {
        switch (value.type()) {
            case Json::value_t::null:
                return "null";
            case Json::value_t::object:
                return "an object";
            case Json::value_t::array:
                return "an array";
            case Json::value_t::string:
                return "a string";
            case Json::value_t::boolean:
                return "a boolean";
            case Json::value_t::number_integer:
            case Json::value_t::number_unsigned:
                return "an integer";
            case Json::value_t::number_float:
                return "a fraction";
            default:
                return "an unreadable value";
        }
    }

    void WrongType(const std::string& where, const char* wanted, const Json& value) {
        Problems.push_back(where + " is " + KindOf(value) + ", not " + wanted);
    }

    // The prefix "TurretUpgrades"[2]. and the name Level give "TurretUpgrades"[2]."Level", which
    // tells the reader of the log which element is damaged.
    static std::string Where(const std::string& prefix, const char* name) { return prefix + "\"" + name + "\""; }

    // A number that does not fit an int is as unreadable as a wrong type.
    void ReadInt(const Json& object, const char* name, int& field, const std::string& prefix) {
        auto it = object.find(name);
        // A missing member is no damage: the field keeps the value it came with, and nothing is
        // reported.
        if (it == object.end()) return;
        // This test must come first, because is_number_integer is also true for unsigned values,
        // and a huge one would not fit the signed read below. For example, 3000000000 enters here,
        // exceeds 2147483647 and falls through to the range problem, while -5 takes the second
        // branch. 2.0 is a fraction and counts as a wrong type.
        if (it->is_number_unsigned()) {
            const std::uint64_t value = it->get<std::uint64_t>();
            if (value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                field = static_cast<int>(value);
                return;
            }
        } else if (it->is_number_integer()) {
            const std::int64_t value = it->get<std::int64_t>();
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
                field = static_cast<int>(value);
                return;
            }
        } else {
            WrongType(Where(prefix, name), "an integer", *it);
            return;
        }
        Problems.push_back(Where(prefix, name) + " is out of the integer range");
    }

    void ReadBool(const Json& object, const char* name, bool& field, const std::string& prefix) {
        auto it = object.find(name);
        if (it == object.end()) return;
        if (!it->is_boolean()) {
            WrongType(Where(prefix, name), "a boolean", *it);
            return;
        }
        field = it->get<bool>();
    }

    void ReadUpgrades(const Json& root, std::vector<TurretUpgradeState>& list) {
        auto it = root.find("TurretUpgrades");
        if (it == root.end()) return;
        if (!it->is_array()) {
            WrongType("\"TurretUpgrades\"", "an array", *it);
            return;
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& element = (*it)[i];
            const std::string prefix = "\"TurretUpgrades\"[" + std::to_string(i) + "].";
            if (!element.is_object()) {
                WrongType("\"TurretUpgrades\"[" + std::to_string(i) + "]", "an object", element);
                // Drops only this element, so the list can end up shorter than the array: [5,
                // {"Level": 2}] gives one entry of level 2 and one problem naming index 0.
                continue;
            }
            TurretUpgradeState state;
            // ReadInt needs an int to write to. Starting from the default type means that a
            // missing or unreadable Type leaves the default in place.
            int type = static_cast<int>(state.Type);
            ReadInt(element, "Type", type, prefix);
            state.Type = static_cast<PlaceableObjectType>(type);
            ReadBool(element, "Unlocked", state.Unlocked, prefix);
            ReadInt(element, "Level", state.Level, prefix);
            list.push_back(state);
        }
    }
};

std::string JoinProblems(const std::vector<std::string>& problems) {
    std::string out;
    for (const std::string& problem : problems) {
        if (!out.empty()) out += "; ";
        out += problem;
    }
    return out;
}

// Finds where to keep a damaged text without destroying an earlier kept copy; a
// copy of the very same text is reused so repeated loads do not pile up copies.
std::string KeepDamagedText(Engine::PreferenceStore& store, const std::string& key, const std::string& text) {
    const std::string base = key + DamagedSuffix;
    // Ends at the first free key or at a key holding the same text. With text A under
    // "SavedData.damaged", a different text B goes to "SavedData.damaged.2", and loading B again
    // finds it there.
    for (int n = 1;; ++n) {
        const std::string candidate = n == 1 ? base : base + "." + std::to_string(n);
        if (!store.HasKey(candidate)) {
            store.SetString(candidate, text);
            return candidate;
        }
        if (store.GetString(candidate) == text) return candidate;
    }
}

}  // namespace

// A store given at construction wins over the platform's. The result can be null, so callers check
// it before use.
Engine::PreferenceStore* SavingExtension::Store() const {
    return _store ? _store : Engine::PlatformServices::Preferences();
}

std::shared_ptr<SavedData> SavingExtension::Load() {
    Engine::PreferenceStore* store = Store();
    if (!store) {
        Engine::Log::Warning(std::string(LogTag) + "No preference store: starting from a fresh profile.");
        return std::make_shared<SavedData>();
    }
    if (!store->HasKey(_savedDataKey)) return std::make_shared<SavedData>();

    const std::string text = store->GetString(_savedDataKey);
    // With exceptions off, malformed text yields a discarded value, which has to be checked before
    // the reader sees it.
    const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    ProfileReader reader;
    auto data = std::make_shared<SavedData>();
    if (root.is_discarded())
        reader.Problems.push_back("it is not valid JSON");
    else
        *data = reader.Read(root);

    if (!reader.Problems.empty()) {
        // The main key keeps the damaged text until the next Save, so repeated loads pass here
        // again and reuse the same copy.
        const std::string keptUnder = KeepDamagedText(*store, _savedDataKey, text);
        Engine::Log::Warning(std::string(LogTag) + "Saved profile under \"" + _savedDataKey + "\" is damaged (" +
                             JoinProblems(reader.Problems) +
                             "): loaded what could be read; the damaged text is kept under \"" + keptUnder + "\".");
    }
    return data;
}

void SavingExtension::Save() {
    // The pointer is null until InjectFields has run.
    if (!_savedData) {
        Engine::Log::Error(std::string(LogTag) + "No profile to save.");
        return;
    }
    Engine::PreferenceStore* store = Store();
    if (!store) {
        Engine::Log::Warning(std::string(LogTag) + "No preference store: the profile is not saved.");
        return;
    }
    // The whole text is replaced, so members that Load ignored or could not read do not survive a
    // save.
    store->SetString(_savedDataKey, ToJson(*_savedData).dump());
}

void SavingExtension::Delete() {
    // Copies of damaged texts stay, and so does the profile in memory: a later Save writes it
    // back.
    if (Engine::PreferenceStore* store = Store()) store->DeleteKey(_savedDataKey);
}

Engine::Task SavingExtension::CloudSave(bool trySingIn) {
    (void)trySingIn;
    // Makes the function a coroutine, which is what produces the returned Task.
    co_return;
}

Engine::Task SavingExtension::CloudLoad() { co_return; }
