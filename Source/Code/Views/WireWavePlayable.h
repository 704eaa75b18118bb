#pragma once
#include <optional>
#include <vector>

#include "Code/Interfaces/IEnergyWavePlayable.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Tween/Tween.h"

// The energy pulse on a wire: small spheres run from the wire's in-ends through
// its centre to its out-ends, one per pair of in- and out-direction, once per
// segment. One variant per shape model; the one whose model is active plays.
// Which end serves which grid direction follows the ends' world positions, so
// the pulse follows the model however it is turned. Runs on real time.
class WireWavePlayable : public Engine::Behaviour, public IEnergyWavePlayable {
    ENGINE_COMPONENT(WireWavePlayable)
public:
    // The points and spheres of one shape model, all in the container's local space.
    struct Variant {
        Engine::Ref<Engine::SceneObject> Container;  // live while active in the hierarchy
        Engine::Ref<Engine::Transform> EndN;
        Engine::Ref<Engine::Transform> EndE;
        Engine::Ref<Engine::Transform> EndS;
        Engine::Ref<Engine::Transform> EndW;
        Engine::Ref<Engine::Transform> Center;
        std::vector<Engine::Ref<Engine::Transform>> Spheres;

        void Describe(Engine::Fields& f) {
            f("Container", Container)("EndN", EndN)("EndE", EndE)("EndS", EndS)("EndW", EndW)("Center", Center)(
                "Spheres", Spheres);
        }
    };

    static constexpr float EpsSq = 0.00000001f;

    Variant Straight;
    Variant Corner;
    Variant TJunction;
    Variant Cross;
    float centerSplit = 0.5f;  // share of a segment from the in-end to the centre
    // Authored pool settings without effect: a pulse uses at most as many
    // spheres as its pool holds, so the pool never grows.
    bool autoExpandPool = false;
    int maxAutoClones = 0;

    void Describe(Engine::Fields& f) override {
        f("Straight", Straight)("Corner", Corner)("TJunction", TJunction)("Cross", Cross)("centerSplit", centerSplit)(
            "autoExpandPool", autoExpandPool)("maxAutoClones", maxAutoClones);
    }

    void PlayWave(Direction4 inMask, Direction4 outMask, float startDelay, float segmentDuration,
                  float cycleDuration) override;
    void StopWaveImmediate() override { StopWaveImmediate(false); }
    void StopWaveImmediate(bool destroyExtras);
    void HideAllSpheres();

    Variant* GetActiveVariant();
    static bool ValidateVariant(const Variant& v);
    static std::vector<Direction4> CollectDirs(Direction4 mask);
    static void SetAll(Variant& v, bool visible, bool setPos, const Engine::Vec3& pos);
    static std::vector<Engine::Transform*> EnumerateEnds(const Variant& v);
    static bool IsSameLocal(const Engine::Transform& container, const Engine::Vec3& aLocal, const Engine::Vec3& bLocal);
    static Engine::Vec3 PickEndStrict(const Engine::Transform& container, const Variant& v, Direction4 dir,
                                      const Engine::Vec3& pCenterLocal, std::optional<Engine::Vec3> excludeLocal);
    static Engine::Vec3 PickOppositeStrict(const Engine::Transform& container, const Variant& v, Direction4 inDir,
                                           const Engine::Vec3& pCenterLocal, const Engine::Vec3& pInLocal);
    static Engine::Vec3 PickAnyFarthestEnd(const Engine::Transform& container, const Variant& v,
                                           const Engine::Vec3& pCenterLocal, std::optional<Engine::Vec3> excludeLocal);

    const Variant* ActiveVariant() const { return _active; }
    int RunningCount() const { return static_cast<int>(_running.size()); }

protected:
    void OnCreate() override { HideAllSpheres(); }
    void OnEnable() override { HideAllSpheres(); }
    void OnDisable() override { StopWaveImmediate(false); }
    void OnDestroy() override { StopWaveImmediate(true); }

private:
    void BuildPass(Variant& v, const Engine::Ref<Engine::Transform>& sphere, Direction4 in, bool hasOuts,
                   const Engine::Vec3& pIn, const Engine::Vec3& c, const Engine::Vec3& pOut, float startDelay,
                   float seg, float d1, float d2, float tail);

    std::vector<Engine::TweenHandle> _running;
    std::vector<Engine::Ref<Engine::Transform>> _spawnedExtras;
    Variant* _active = nullptr;
};
