#pragma once
// The rules of the shooting gallery: targets showing up in slots, their life on screen, the hit test of a
// click, the flying points and the score with its goal and fail rules. The level around it supplies the
// random numbers, the parts of the scene, the hit test on the collision object and the effects.
#include <cstdint>
#include <list>
#include <vector>

struct CManagedPart;

enum ShootSlotPhase : uint32_t
{
    SHOOT_SLOT_APPEARING = 0,
    SHOOT_SLOT_SHOWN = 1,
    SHOOT_SLOT_ESCAPING = 2,
    SHOOT_SLOT_HIT = 3
};

constexpr uint8_t SHOOT_SLOT_EMPTY = 0xFF;
// Bytes of a slot in the saved profile.
constexpr uint32_t SHOOT_SLOT_RECORD_SIZE = 16;
// Draws of a target or a slot before a spawn gives up.
constexpr uint32_t SHOOT_MAX_DRAWS = 1000;

struct ShootTarget
{
    uint32_t m_nSubset; // the subset (and part) of the scene that shows the target
    uint8_t m_bEnabled;
};

struct ShootKind
{
    int32_t m_nEscapeScore;
    int32_t m_nHitScore;
    uint8_t m_nHitEffect;
    uint16_t m_nHitSound;
    float m_fAppearTime; // seconds
    float m_fVanishTime; // seconds; also the flight of the kind's points
    uint8_t m_nTutorialTarget;
    // The tutorial page's message: only its text is used.
    int32_t m_nTutorialText;
    uint8_t m_bTutorialRepeat;
    uint32_t m_nTutorialValue;
    uint8_t m_bTutorialShown;
};

struct ShootSlot
{
    uint8_t m_nTarget = SHOOT_SLOT_EMPTY;
    float m_fProgress = 0.0f;
    uint8_t m_nShownTime = 0; // whole seconds
    uint32_t m_nPhase = SHOOT_SLOT_APPEARING;
};

// A flying figure: points on their way from a target to the score.
struct ShootGain
{
    float m_fRemaining; // 1 down to 0
    float m_fFlightTime;
    float m_vPosition[3];
    int32_t m_nPoints;
};

// What one param asks of the gallery.
struct ShootRules
{
    uint8_t m_bGrid = 0;
    uint8_t m_nColumns = 0;
    uint8_t m_nRows = 0;
    uint8_t m_nSpawnMin = 0;
    uint8_t m_nSpawnMax = 0;
    uint8_t m_nBatch = 0;
    uint8_t m_nShownMin = 0;
    uint8_t m_nShownMax = 0;
    int32_t m_nGoal = 0;
    int32_t m_nFailScore = 0;
    std::vector<ShootKind> m_aKinds;
    // The kind of every target.
    std::vector<uint8_t> m_aTargetKinds;
    // Grid slot centres, columns x rows, row by row.
    std::vector<float> m_aGridCentres;

    uint32_t SlotCount(uint32_t targetCount) const
    {
        return m_bGrid ? static_cast<uint32_t>(m_nColumns) * m_nRows : targetCount;
    }
};

// The level's side of the gallery.
class CShootHost
{
public:
    virtual ~CShootHost() = default;
    virtual uint32_t NextRandom() = 0;
    // The part of a subset of the scene, or null past the parts.
    virtual const CManagedPart* TargetPart(uint32_t subset) = 0;
    // Whether the point lies on the subset's collision triangles.
    virtual bool HitTestTarget(uint32_t subset, float x, float y) = 0;
    virtual void OnTargetHit(const ShootKind& kind, float x, float y) = 0;
    // The goal was reached for the first time.
    virtual void OnGoalReached() = 0;
    // The score fell to the fail score: the host resets the board.
    virtual void OnFailed() = 0;
};

class CShootGallery
{
public:
    // Empty slots for the rules' slot count, no figures, score 0, a spawn in one second.
    void Reset(const ShootRules& rules);
    void ClearGains() { m_listGains.clear(); }

    // Places a random batch of targets and draws the next spawn time.
    void SpawnTargets(CShootHost* host, const ShootRules& rules);
    // One frame of the targets then of the figures. seconds: the frame's length; done: the level is
    // over, so escapes score nothing and the goal and fail rules rest. camera: the view's translation.
    void Step(CShootHost* host, const ShootRules& rules, float seconds, bool done, const float* camera);
    // The spawn timer's part of a frame (frames: the timer factor).
    void CountDownSpawn(CShootHost* host, const ShootRules& rules, float frames);

    // The index of the slot whose target the click hits, or -1. A hit starts the fade and the points.
    int32_t Shoot(CShootHost* host, const ShootRules& rules, float x, float y, const float* camera);
    // Starts a figure; answers its points (0 starts none).
    int32_t AddGain(const ShootRules& rules, uint32_t slot, const float* camera);
    void AddFigure(int32_t points, float flightTime, const float* position);
    // The goal and fail rules: 0 when one of them applied.
    bool CheckScore(CShootHost* host, const ShootRules& rules);

    // Where the target of a slot is drawn: the slot centre in grid placement, else the target's home.
    void SlotCentre(const ShootRules& rules, uint32_t slot, float* out) const;
    // How far a target in a grid slot is drawn from its home position (0 in free placement).
    void SlotOffset(const ShootRules& rules, uint32_t slot, float* out) const;

    std::vector<ShootTarget> m_aTargets;
    std::vector<float> m_aHomes; // 3 floats per target
    std::vector<ShootSlot> m_aSlots;
    std::list<ShootGain> m_listGains;
    int32_t m_nScore = 0;
    uint8_t m_bGoalReached = 0;
    float m_fSpawnTimer = 0.0f; // frames

private:
    bool TryPlace(CShootHost* host, const ShootRules& rules, uint32_t target);
    void StepSlot(const ShootRules& rules, uint32_t slot, float seconds, bool done, const float* camera);
    void LandGains(CShootHost* host, const ShootRules& rules, float seconds, bool done);
    // floor(R x count / 2^32).
    static uint32_t Choose(uint32_t random, uint32_t count);
};
