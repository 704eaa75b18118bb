/*
 * Supplies the set-up that card tests run on: a hosted game with a board, a hand panel, a card
 * template and item templates, plus helpers that drive the pointer and read the result. SetUp
 * creates the host and scene first, since the builders that follow place objects in that scene or
 * register templates with that host. A test then usually asks for a Record, turns it into a Card,
 * moves it with Press, MoveTo and Release, and inspects Previews, badge sprites or an IconHome
 * snapshot. The scene objects belong to the host, while the records and the session belong to the
 * fixture and outlive it.
 */
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Code/Configs/GridConfig.h"
#include "Code/Configs/PlaceableItemData.h"
#include "Code/Data/SessionData.h"
#include "Code/Views/UI/PlaceableItemUI.h"
#include "Code/Views/CellView.h"
#include "Engine/Cameras/Camera.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Screen.h"
#include "Engine/Core/Time.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/KinematicBody.h"
#include "Engine/Physics/LayerMask.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/TestKit/TestHost.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/HorizontalLayoutGroup.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UiImage.h"
#include "Engine/UI/UiMask.h"

namespace CardTests {

using Engine::RectTransform;
using Engine::SceneObject;
using Engine::Vec2;
using Engine::Vec3;

// Writes serialized fields by their authored names, as a content file would,
// and remembers which names the component actually declared.
class Authoring : public Engine::FieldVisitor {
public:
    // The setters only store values and return the object, so calls can be chained; no component
    // is touched until ApplyTo. Setting the same name twice through one setter keeps the later
    // value.
    Authoring& Ref(const std::string& name, Engine::Object* target) {
        _refs[name] = target;
        return *this;
    }
    // Keeps the sprite's name together with its type-erased pointer, because Asset needs both to
    // fill a reference.
    Authoring& Sprite(const std::string& name, Engine::AssetRef<Engine::Sprite> sprite) {
        _assets[name] = {sprite.Name(), sprite.Erased()};
        return *this;
    }
    Authoring& Int(const std::string& name, int v) {
        _ints[name] = v;
        return *this;
    }
    Authoring& Float(const std::string& name, float v) {
        _floats[name] = v;
        return *this;
    }
    Authoring& Vector(const std::string& name, Vec3 v) {
        _vectors[name] = v;
        return *this;
    }

    // Applies everything to `component`; a name it does not declare fails the test.
    void ApplyTo(Engine::Component& component) {
        // Describe calls back into the overloads below once the component names its fields, and
        // those that find a stored value record the name in _seen. Clearing first keeps names
        // matched on an earlier component from hiding a missing field on this one.
        _seen.clear();
        Engine::Fields fields(*this);
        component.Describe(fields);
        // The type counts as well as the name: a value stored with Int for a float field is looked
        // up in _floats, is not found there, and so is reported here as missing.
        for (const auto& name : Names()) EXPECT_TRUE(_seen.count(name)) << "no serialized field named " << name;
    }

    // Overloads with an empty body leave the field at its current value. A name authored for such
    // a field is never marked as seen, so ApplyTo fails on it.
    void Value(const char*, bool&) override {}
    void Value(const char* name, int& v) override { Take(_ints, name, v); }
    void Value(const char* name, float& v) override { Take(_floats, name, v); }
    void Value(const char*, std::string&) override {}
    void Value(const char*, Vec2&) override {}
    void Value(const char* name, Vec3& v) override { Take(_vectors, name, v); }
    void Value(const char*, Engine::Quat&) override {}
    void Value(const char*, Engine::Color&) override {}
    // Enums share the integer map, so an enum field is authored with Int and its numeric value,
    // not with its name.
    void Enum(const char* name, int& v, const Engine::EnumNames*) override { Take(_ints, name, v); }
    void Reference(const char* name, Engine::RefBase& ref, const Engine::RefTypeInfo& type) override {
        auto it = _refs.find(name);
        if (it == _refs.end()) return;
        // The name is marked before the type check, so a target of the wrong type gives one
        // failure about the type and not a second one claiming the field does not exist. The
        // assertion returns from this call alone, leaving the reference unset while the other
        // fields are still visited.
        _seen.insert(name);
        ASSERT_TRUE(type.Accepts(it->second)) << name << " cannot point at that";
        ref.ResetRaw(it->second);
    }
    void Asset(const char* name, Engine::AssetRefBase& asset) override {
        auto it = _assets.find(name);
        if (it == _assets.end()) return;
        _seen.insert(name);
        asset.SetErased(it->second.first, it->second.second);
    }
    void List(const char*, Engine::ListAccess&) override {}
    void Struct(const char*, Engine::StructAccess&) override {}

private:
    // Copies the stored value over the field when the name is known, and otherwise leaves the
    // component's own default in place.
    template <class M, class T>
    void Take(const M& map, const char* name, T& out) {
        auto it = map.find(name);
        if (it == map.end()) return;
        _seen.insert(name);
        out = it->second;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& [k, v] : _refs) out.push_back(k);
        for (auto& [k, v] : _assets) out.push_back(k);
        for (auto& [k, v] : _ints) out.push_back(k);
        for (auto& [k, v] : _floats) out.push_back(k);
        for (auto& [k, v] : _vectors) out.push_back(k);
        return out;
    }

    std::map<std::string, Engine::Object*> _refs;
    std::map<std::string, std::pair<std::string, std::shared_ptr<void>>> _assets;
    std::map<std::string, int> _ints;
    std::map<std::string, float> _floats;
    std::map<std::string, Vec3> _vectors;
    std::set<std::string> _seen;
};

// Builds a one-pixel sprite whose four bytes are all 255. Tests tell sprites apart by name, so the
// picture itself does not matter.
inline Engine::AssetRef<Engine::Sprite> MakeSprite(const std::string& name) {
    return Engine::AssetRef<Engine::Sprite>(name,
                                            std::make_shared<Engine::Sprite>(name, 1, 1, std::vector<std::uint8_t>(4, 255)));
}

// Where a cell of the fixture's board is.
enum class CellState { Free, Blocked, Occupied };

// The three colours differ from one another, so a cell's tint shows which state was applied.
const Engine::Color AvailableColor{0.1f, 0.2f, 0.3f, 0.4f};
const Engine::Color BlockedColor{0.9f, 0.0f, 0.0f, 1.0f};
const Engine::Color HighlightColor{1.0f, 1.0f, 0.0f, 0.5f};

// A headless game with an 800 x 600 screen: a screen-overlay canvas whose hand
// panel (masked, laid out in a row) holds cards made from a card template the
// way the build screen makes them, a camera looking down at a row of three
// cells on the "GridCell" layer, and item templates made in code.
class CardFixture : public ::testing::Test {
public:
    static constexpr float Dt = 1.0f / 60.0f;

    std::unique_ptr<Engine::TestHost> host;
    // These raw pointers refer to objects the host's scene owns, so they must not be used once
    // TearDown has reset the host.
    Engine::Scene* scene = nullptr;
    Engine::Camera* camera = nullptr;
    SceneObject* canvas = nullptr;
    SceneObject* hand = nullptr;
    std::vector<CellView*> cells;
    // Shared by the cards made with a session, so a change to it reaches all of those cards in the
    // same test.
    SessionData session;
    std::unique_ptr<Engine::DiContainer> container;
    const SceneObject* cardTemplate = nullptr;
    Engine::AssetRef<Engine::Sprite> activeBadge = MakeSprite("badge_on");
    Engine::AssetRef<Engine::Sprite> inactiveBadge = MakeSprite("badge_off");
    // Held through unique_ptr so that the addresses given out by Record stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<PlaceableItemData>> records;

    void SetUp() override {
        Engine::TestHostOptions options;
        options.ProjectContextTemplate = "";
        options.FixedDelta = Dt;
        host = std::make_unique<Engine::TestHost>(options);
        Engine::Screen::SetSize(800, 600);
        // The time scale is global state, so it is set here and again in TearDown to keep a test
        // that changes it from affecting the next one.
        Engine::Time::State().TimeScale = 1.0f;
        scene = &host->GetRuntime().CreateScene("Game", 0);
        scene->SetLive(true);
        host->GetRuntime().SetActiveScene(scene);

        // Icons come from the asset database by name; these exist only in code.
        host->Host().Assets().RegisterLoader<Engine::Sprite>(
            [](Engine::AssetDatabase&, const std::string& name) -> std::shared_ptr<Engine::Sprite> {
                // With a start position of 0, rfind can match only at the beginning of the name:
                // "icon_turret" gives 0 and gets a sprite, while "badge_on" gives npos and yields
                // null.
                if (name.rfind("icon_", 0) != 0) return nullptr;
                return MakeSprite(name).Shared();
            });

        // Card instantiates through this container, so the template library is bound before Build
        // and before a card is made.
        container = std::make_unique<Engine::DiContainer>();
        container->BindInstance<Engine::TemplateLibrary>(&host->Host().Templates());
        container->Build();

        BuildBoard();
        BuildHand();
        BuildCardTemplate();
        ItemTemplate("Item_Turret", true);
        ItemTemplate("Item_Bare", false);
    }

    void TearDown() override {
        Engine::Time::State().TimeScale = 1.0f;
        // Destroys the scene while session, records and the container still exist, so cards being
        // torn down do not hold pointers to objects that are already gone.
        host.reset();
    }

    // ---- Scene ----

    void BuildBoard() {
        SceneObject* cam = scene->CreateObject("Camera");
        cam->GetTransform().SetPosition({0.0f, 10.0f, -6.0f});
        cam->GetTransform().LookAt({0.0f, 0.0f, 0.0f});
        camera = cam->AddComponent<Engine::Camera>();

        GridConfig config({.CellAvailableColor = AvailableColor,
                           .CellBlockedColor = BlockedColor,
                           .CellHighlightColor = HighlightColor});
        const int layer = Engine::LayerMask::NameToLayer("GridCell");
        // A fatal assertion leaves only this helper, so the rest of SetUp still runs with cells
        // empty. GoogleTest then skips the test body, so CellPoint is not reached with an empty
        // vector.
        ASSERT_GE(layer, 0);
        for (int i = 0; i < 3; ++i) {
            SceneObject* object = scene->CreateObject("Cell_" + std::to_string(i));
            object->SetLayer(layer);
            // Cell centres lie at x = -2, 0 and 2 for i = 0, 1 and 2. With colliders 1.9 wide,
            // neighbours are 0.1 apart and do not overlap, so a ray through a cell's centre has
            // one clear owner.
            object->GetTransform().SetPosition({2.0f * static_cast<float>(i - 1), 0.0f, 0.0f});
            object->AddComponent<Engine::BoxCollider>()->SetSize({1.9f, 0.2f, 1.9f});
            object->AddComponent<Engine::SpriteRenderer>();
            auto* view = object->AddComponent<CellView>();
            view->Initialize(config, false);
            cells.push_back(view);
        }
    }

    // Creates the object with a RectTransform in place of the plain transform, which is what makes
    // the cast here and in Rt valid. Anchors from {0, 0} to {1, 1} with zero offset and size make
    // the child fill its parent. The parent takes ownership, and the returned pointer is for
    // access only.
    static SceneObject* AddUi(SceneObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                              Vec2 position, Vec2 size) {
        auto object = std::make_unique<SceneObject>(name, std::make_unique<RectTransform>());
        auto& rt = static_cast<RectTransform&>(object->GetTransform());
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        return parent->AddChild(std::move(object));
    }
    static RectTransform& Rt(SceneObject* o) { return static_cast<RectTransform&>(o->GetTransform()); }

    void BuildHand() {
        auto root = std::make_unique<SceneObject>("Canvas", std::make_unique<RectTransform>());
        root->AddComponent<Engine::Canvas>();
        canvas = scene->AddRoot(std::move(root));
        SceneObject* screen = AddUi(canvas, "BuildScreen", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        hand = AddUi(screen, "Hand", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 110.0f}, {600.0f, 180.0f});
        hand->AddComponent<Engine::UiMask>();
        auto* row = hand->AddComponent<Engine::HorizontalLayoutGroup>();
        // At their authored width of 120, four cards need 4 * 120 + 3 * 10 = 510 of the panel's
        // 600 units, while a fifth would bring that to 640 and run past the mask.
        row->SetSpacing(10.0f);
        row->SetChildAlignment(Engine::AlignmentAnchor::MiddleCenter);
    }

    // The card as content authors it: an icon, a price badge with its label.
    void BuildCardTemplate() {
        auto root = std::make_unique<SceneObject>("Card", std::make_unique<RectTransform>());
        Rt(root.get()).SetSizeDelta({120.0f, 160.0f});
        auto* card = root->AddComponent<PlaceableItemUI>();
        SceneObject* frame = AddUi(root.get(), "Frame", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        // The frame, badge and label ignore raycasts, so they do not take the press meant for the
        // icon, which keeps its default setting.
        frame->AddComponent<Engine::UiImage>()->SetRaycastTarget(false);
        SceneObject* icon = AddUi(root.get(), "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -10.0f}, {90.0f, 90.0f});
        auto* iconImage = icon->AddComponent<Engine::UiImage>();
        // The pivot and the -10 offset are off centre on purpose of comparison: an icon put back
        // with plain centred values would differ from its IconHome.
        Rt(icon).SetPivot({0.5f, 0.4f});
        SceneObject* badge = AddUi(root.get(), "CostBadge", {1, 1}, {1, 1}, {-20.0f, -20.0f}, {40.0f, 30.0f});
        auto* badgeImage = badge->AddComponent<Engine::UiImage>();
        badgeImage->SetRaycastTarget(false);
        SceneObject* label = AddUi(badge, "Cost", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        auto* text = label->AddComponent<Engine::Text>();
        text->SetRaycastTarget(false);
        // Fills the card's serialized fields while the template is still being built. Renaming one
        // of them in the card makes ApplyTo fail here, in every test of the fixture.
        Authoring()
            .Ref("_icon", iconImage)
            .Ref("_costBackground", badgeImage)
            .Ref("_cost", text)
            .Sprite("_costActiveSprite", activeBadge)
            .Sprite("_costInactiveSprite", inactiveBadge)
            .ApplyTo(*card);
        // Moves the root into the library, so anything that goes through root.get() has to come
        // before this.
        cardTemplate = host->Host().Templates().Register("Card", std::move(root));
        ASSERT_NE(cardTemplate, nullptr);
    }

    // A turret-like item: a kinematic body with gravity on and colliders on the
    // root and a child, or a bare object with neither.
    void ItemTemplate(const std::string& name, bool withPhysics) {
        auto root = std::make_unique<SceneObject>(name);
        // Well away from the cells, which sit at y = 0 with x from -2 to 2, so a copy left at its
        // authored position cannot pass for one placed on a cell.
        root->GetTransform().SetPosition({7.0f, 3.0f, 7.0f});
        if (withPhysics) {
            auto* body = root->AddComponent<Engine::KinematicBody>();
            body->SetIsKinematic(false);
            body->SetUseGravity(true);
            root->AddComponent<Engine::BoxCollider>()->SetSize({1.0f, 2.0f, 1.0f});
            // Despite its name this is a child object carrying a second collider, so code that
            // handles only the root's collider would miss one.
            auto body2 = std::make_unique<SceneObject>("Barrel");
            body2->AddComponent<Engine::BoxCollider>();
            root->AddChild(std::move(body2));
        }
        ASSERT_NE(host->Host().Templates().Register(name, std::move(root)), nullptr);
    }

    // The defaults name an item template registered in SetUp and an icon whose prefix the sprite
    // loader accepts. The record stays owned by the fixture.
    const PlaceableItemData* Record(int cost, const std::string& prefab = "Item_Turret",
                                    const std::string& icon = "icon_turret") {
        records.push_back(std::make_unique<PlaceableItemData>(PlaceableItemData::Values{
            .Type = PlaceableObjectType::Turret1, .DisplayName = "Turret", .Icon2D = icon, .Prefab3D = prefab,
            .CombatCost = cost}));
        return records.back().get();
    }

    // A card made the way the build screen makes one, then laid out.
    PlaceableItemUI* Card(const PlaceableItemData* data, bool withSession = true) {
        Engine::InstantiateOptions options;
        options.Parent = &hand->GetTransform();
        SceneObject* copy = container->InstantiateInjected(*cardTemplate, options);
        auto* card = copy ? copy->GetComponent<PlaceableItemUI>() : nullptr;
        // A non-fatal check, because ASSERT macros need a function returning void. The explicit
        // return below then keeps a null card from being used.
        EXPECT_NE(card, nullptr);
        if (!card) return nullptr;
        card->Setup(data, camera, withSession ? &session : nullptr);
        // Runs one step so that the layout group has placed the card before a test reads its
        // icon's position.
        host->Step();
        return card;
    }

    // ---- Pointer ----

    Vec2 CellPoint(int i) const {
        // The index must be 0, 1 or 2, as it is not checked. The projected depth is dropped,
        // because the pointer needs only x and y.
        const Vec3 s = camera->WorldToScreenPoint(cells[static_cast<std::size_t>(i)]->GetTransform().Position());
        return {s.x, s.y};
    }
    Vec2 OffBoardPoint() const {
        // The cells' colliders reach z = 0.95, so a ground point at z = 6 is clear of the whole
        // row.
        const Vec3 s = camera->WorldToScreenPoint({0.0f, 0.0f, 6.0f});
        return {s.x, s.y};
    }
    // Canvas coordinates are handed to the pointer as they are, which relies on canvas units
    // matching screen pixels.
    static Vec2 IconPoint(PlaceableItemUI* card) { return card->Icon()->GetRectTransform()->CanvasPosition(); }

    // Like MoveTo and Release, sends the event and then steps the host, so a test sees the state
    // after the event has been processed. Release takes its own point and does not reuse the last
    // one moved to.
    void Press(PlaceableItemUI* card) {
        host->PointerDown(IconPoint(card));
        host->Step();
    }
    void MoveTo(Vec2 p) {
        host->PointerMove(p);
        host->Step();
    }
    void Release(Vec2 p) {
        host->PointerUp(p);
        host->Step();
    }

    // ---- Reading ----

    std::vector<SceneObject*> Previews() const {
        // Looks only at scene roots, so a preview parented under another object is not counted.
        // Objects already marked destroyed are skipped, as they can still be listed among the
        // roots.
        std::vector<SceneObject*> out;
        for (auto& r : scene->Roots())
            if (r->Name().rfind("PREVIEW_", 0) == 0 && !r->IsDestroyed()) out.push_back(r.get());
        return out;
    }
    // Searches direct children only and returns the first match, or null. The price label, for
    // example, is found through "CostBadge", not from the card's root.
    static SceneObject* ChildNamed(SceneObject* parent, const std::string& name) {
        for (auto& c : parent->Children())
            if (c->Name() == name) return c.get();
        return nullptr;
    }
    static const std::string& BadgeSprite(PlaceableItemUI* card) { return card->CostBackground()->GetSprite().Name(); }
    // Compares the distance between the points, not each axis. The two-dimensional version allows
    // ten times more by default.
    static bool NearlyEqual(Vec3 a, Vec3 b, float eps = 1e-4f) { return glm::length(a - b) <= eps; }
    static bool NearlyEqual(Vec2 a, Vec2 b, float eps = 1e-3f) { return glm::length(a - b) <= eps; }
};

// The icon's layout in its card, to compare before and after a drag.
struct IconHome {
    Engine::SceneObject* Parent = nullptr;
    int Sibling = -1;
    Vec2 AnchorMin, AnchorMax, Pivot, AnchoredPosition, SizeDelta;
    bool Raycast = false;

    static IconHome Of(PlaceableItemUI* card) {
        Engine::UiImage* icon = card->Icon();
        RectTransform* rt = icon->GetRectTransform();
        // The values follow the declaration order of the fields, so a new field has to be added
        // here in the same place, and to operator== if it is to be compared.
        return {icon->Owner().Parent(), icon->Owner().SiblingIndex(), rt->AnchorMin(),        rt->AnchorMax(),
                rt->Pivot(),            rt->AnchoredPosition(),       rt->SizeDelta(), icon->RaycastTarget()};
    }
    // Compares exactly, with no tolerance, so the icon must get its saved values back and not ones
    // recalculated with rounding. The parent is compared by identity.
    bool operator==(const IconHome& o) const {
        return Parent == o.Parent && Sibling == o.Sibling && AnchorMin == o.AnchorMin && AnchorMax == o.AnchorMax &&
               Pivot == o.Pivot && AnchoredPosition == o.AnchoredPosition && SizeDelta == o.SizeDelta &&
               Raycast == o.Raycast;
    }
};

// Lets GoogleTest print readable values when a comparison fails. Anchors, pivot and size are left
// out, so two homes that differ only in those print the same text.
inline std::ostream& operator<<(std::ostream& os, const IconHome& h) {
    return os << "{parent " << (h.Parent ? h.Parent->Name() : "none") << ", sibling " << h.Sibling << ", pos ("
              << h.AnchoredPosition.x << ", " << h.AnchoredPosition.y << "), raycast " << h.Raycast << "}";
}

}  // namespace CardTests
