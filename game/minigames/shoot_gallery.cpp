// Targets, their life on screen, the hit test and the score of the shooting gallery.
#include "game/minigames/shoot_gallery.h"

#include "present/managed_part.h"

#include <algorithm>
#include <cmath>

namespace
{
// Runs the gallery's rules over a shared array of slots and a list of flying figures. Reset sizes
// the slots from the rules and must come before spawning or shooting. CountDownSpawn fills empty
// slots at random intervals, Step moves each occupied slot through its phases, and Shoot turns a
// hit slot to its fading phase. Hits and escapes don't touch the score directly: they queue a
// figure, and its points count when its flight ends in Step, where the goal and fail rules are
// then checked.
constexpr uint32_t kTries = 3;
constexpr float kFramesPerSecond = 30.0f;

// The progress made in a frame of a phase that lasts duration seconds; a phase of no length ends at once.
float PhaseStep(float seconds, float duration)
{
    // The infinite step pushes the progress past its limit even in a frame of 0 seconds, where a
    // division would give 0 / 0.
    return duration > 0.0f ? seconds / duration : HUGE_VALF;
}

float Length(float x, float y, float z)
{
    return std::sqrt(x * x + y * y + z * z);
}
} // namespace

// Scales a 32-bit draw to 0..count - 1: with count 4, the draw 0x80000000 gives 2. The product
// needs 64 bits. A count of 0 gives 0, so callers that use the result as an index still check it
// against the size.
uint32_t CShootGallery::Choose(uint32_t random, uint32_t count)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(random) * count) >> 32);
}

// Clears what a round changes but keeps the targets and their homes, which must already be loaded
// because free placement takes its slot count from them.
void CShootGallery::Reset(const ShootRules& rules)
{
    m_aSlots.assign(rules.SlotCount(static_cast<uint32_t>(m_aTargets.size())), ShootSlot());
    m_fSpawnTimer = kFramesPerSecond;
    m_bGoalReached = 0;
    m_nScore = 0;
    m_listGains.clear();
}

// In free placement the slot index says nothing about the place: the target held by the slot does.
// An empty slot, or one past the grid table, gives the origin.
void CShootGallery::SlotCentre(const ShootRules& rules, uint32_t slot, float* out) const
{
    if (rules.m_bGrid)
    {
        const size_t at = static_cast<size_t>(slot) * 3;
        for (int i = 0; i < 3; ++i)
            out[i] = at + 2 < rules.m_aGridCentres.size() ? rules.m_aGridCentres[at + i] : 0.0f;
        return;
    }
    const uint8_t target = slot < m_aSlots.size() ? m_aSlots[slot].m_nTarget : SHOOT_SLOT_EMPTY;
    for (int i = 0; i < 3; ++i)
        out[i] = target < m_aTargets.size() ? m_aHomes[target * 3u + i] : 0.0f;
}

// The offset is slot centre minus home: a home x of 100 and a centre x of 300 give 200. Free
// placement and empty slots keep the zeros written first.
void CShootGallery::SlotOffset(const ShootRules& rules, uint32_t slot, float* out) const
{
    out[0] = out[1] = out[2] = 0.0f;
    const uint8_t target = slot < m_aSlots.size() ? m_aSlots[slot].m_nTarget : SHOOT_SLOT_EMPTY;
    if (!rules.m_bGrid || target >= m_aTargets.size())
        return;
    SlotCentre(rules, slot, out);
    for (int i = 0; i < 3; ++i)
        out[i] -= m_aHomes[target * 3u + i];
}

void CShootGallery::SpawnTargets(CShootHost* host, const ShootRules& rules)
{
    const uint32_t free = static_cast<uint32_t>(
        std::count_if(m_aSlots.begin(), m_aSlots.end(),
                      [](const ShootSlot& slot) { return slot.m_nTarget == SHOOT_SLOT_EMPTY; }));
    const float span = static_cast<float>(rules.m_nSpawnMax - rules.m_nSpawnMin);
    // The next spawn is scheduled before anything is placed, so the early return below still
    // leaves a running timer. With limits 2 and 5 and a draw of half the range: 30 * (2 + 3 * 0.5)
    // = 105 frames.
    m_fSpawnTimer = kFramesPerSecond *
                    (rules.m_nSpawnMin + span * static_cast<float>(host->NextRandom()) / 4294967296.0f);
    // A batch value of 3 asks for 0, 1 or 2 targets, and never for more than there are empty
    // slots.
    const uint32_t count = std::min(Choose(host->NextRandom(), rules.m_nBatch), free);
    for (uint32_t n = 0; n < count; ++n)
        for (uint32_t attempt = 0; attempt < kTries; ++attempt)
        {
            // The draws repeat until they find an enabled target and an empty slot, within a bound.
            uint32_t target = 0;
            uint32_t draws = 0;
            const uint32_t targets = static_cast<uint32_t>(m_aTargets.size());
            do
                target = Choose(host->NextRandom(), targets);
            while ((target >= targets || !m_aTargets[target].m_bEnabled) && ++draws < SHOOT_MAX_DRAWS);
            // Running out of draws ends the whole batch, as it does when no target is enabled. A
            // refused placement costs just one of the kTries attempts.
            if (draws == SHOOT_MAX_DRAWS)
                return;
            if (TryPlace(host, rules, target))
                break;
        }
}

// Puts the target into a random empty slot, unless its part is missing or too close to one already
// placed. Nothing is written to the slot until all checks have passed.
bool CShootGallery::TryPlace(CShootHost* host, const ShootRules& rules, uint32_t target)
{
    const uint32_t slots = static_cast<uint32_t>(m_aSlots.size());
    uint32_t slot = 0;
    uint32_t draws = 0;
    do
        slot = Choose(host->NextRandom(), slots);
    while ((slot >= slots || m_aSlots[slot].m_nTarget != SHOOT_SLOT_EMPTY) && ++draws < SHOOT_MAX_DRAWS);
    if (draws == SHOOT_MAX_DRAWS)
        return false;

    const CManagedPart* part = host->TargetPart(m_aTargets[target].m_nSubset);
    if (part == nullptr)
        return false;
    for (const ShootSlot& other : m_aSlots)
    {
        if (other.m_nTarget == SHOOT_SLOT_EMPTY)
            continue;
        const CManagedPart* placed = host->TargetPart(m_aTargets[other.m_nTarget].m_nSubset);
        if (placed == nullptr)
            return false;
        const float distance =
            Length(placed->m_vCenter[0] - part->m_vCenter[0], placed->m_vCenter[1] - part->m_vCenter[1],
                   placed->m_vCenter[2] - part->m_vCenter[2]);
        // The distance runs between the centres of the parts themselves, not of the slots. A
        // target already on screen is at distance 0 from itself, so with a positive radius it
        // can't appear twice.
        if (distance < std::max(placed->m_fRadius, part->m_fRadius))
            return false;
    }
    ShootSlot& chosen = m_aSlots[slot];
    chosen.m_nTarget = static_cast<uint8_t>(target);
    // Limits of 2 and 5 give 2, 3 or 4 seconds. Equal or reversed limits give the minimum, since
    // the range is held at 0.
    chosen.m_nShownTime = static_cast<uint8_t>(
        Choose(host->NextRandom(),
               static_cast<uint32_t>(std::max(rules.m_nShownMax - rules.m_nShownMin, 0))) +
        rules.m_nShownMin);
    chosen.m_nPhase = SHOOT_SLOT_APPEARING;
    chosen.m_fProgress = 0.0f;
    return true;
}

void CShootGallery::CountDownSpawn(CShootHost* host, const ShootRules& rules, float frames)
{
    m_fSpawnTimer -= frames;
    if (m_fSpawnTimer < 0.0f)
        SpawnTargets(host, rules);
}

// Slots go first, so a figure started by an escape already flies in the same frame. The host is
// called only from LandGains, after the slot walk, so a board reset there can't disturb that walk.
void CShootGallery::Step(CShootHost* host, const ShootRules& rules, float seconds, bool done,
                         const float* camera)
{
    for (uint32_t slot = 0; slot < m_aSlots.size(); ++slot)
        if (m_aSlots[slot].m_nTarget != SHOOT_SLOT_EMPTY)
            StepSlot(rules, slot, seconds, done, camera);
    LandGains(host, rules, seconds, done);
}

// Progress means something different in each phase: it rises from 0 to 1 while appearing, counts
// the remaining time down from 1 while shown, and fades to 0 after an escape or a hit.
void CShootGallery::StepSlot(const ShootRules& rules, uint32_t index, float seconds, bool done,
                             const float* camera)
{
    ShootSlot& slot = m_aSlots[index];
    const ShootKind& kind = rules.m_aKinds[rules.m_aTargetKinds[slot.m_nTarget]];
    switch (slot.m_nPhase)
    {
    case SHOOT_SLOT_APPEARING:
        slot.m_fProgress += PhaseStep(seconds, kind.m_fAppearTime);
        if (slot.m_fProgress > 1.0f)
        {
            slot.m_nPhase = SHOOT_SLOT_SHOWN;
            slot.m_fProgress = 1.0f;
        }
        break;
    case SHOOT_SLOT_SHOWN:
        slot.m_fProgress -= PhaseStep(seconds, static_cast<float>(slot.m_nShownTime));
        if (slot.m_fProgress < 0.0f)
        {
            slot.m_nPhase = SHOOT_SLOT_ESCAPING;
            slot.m_fProgress = 1.0f;
        }
        break;
    default:
        slot.m_fProgress -= PhaseStep(seconds, kind.m_fVanishTime);
        if (slot.m_fProgress < 0.0f)
        {
            // The figure must start before the slot is emptied, because AddGain reads the target
            // and phase from it. A hit target got its points in Shoot.
            if (slot.m_nPhase == SHOOT_SLOT_ESCAPING && !done)
                AddGain(rules, index, camera);
            slot = ShootSlot();
        }
        break;
    }
}

void CShootGallery::LandGains(CShootHost* host, const ShootRules& rules, float seconds, bool done)
{
    for (auto gain = m_listGains.begin(); gain != m_listGains.end();)
    {
        gain->m_fRemaining -= PhaseStep(seconds, gain->m_fFlightTime);
        if (gain->m_fRemaining >= 0.0f)
        {
            ++gain;
            continue;
        }
        const int64_t score = static_cast<int64_t>(m_nScore) + gain->m_nPoints;
        // The sum is taken in 64 bits and capped at the goal: 90 plus 25 with a goal of 100 gives
        // 100.
        m_nScore = static_cast<int32_t>(std::min<int64_t>(score, rules.m_nGoal));
        // If a rule applies, the walk stops before the erase and the figure may stay listed. With
        // its points zeroed, landing again next frame adds nothing.
        gain->m_nPoints = 0;
        // A rule that applied may have emptied the list (a failure resets the board): the walk ends here.
        if (!done && CheckScore(host, rules))
            return;
        gain = m_listGains.erase(gain);
    }
}

// Returns true when the goal or the fail rule applies, which tells LandGains to stop its walk. The
// goal is tested first, and keeps answering true after its one reward.
bool CShootGallery::CheckScore(CShootHost* host, const ShootRules& rules)
{
    if (m_nScore >= rules.m_nGoal)
    {
        // Only the first arrival at the goal rewards the player.
        if (!m_bGoalReached)
        {
            m_bGoalReached = 1;
            host->OnGoalReached();
        }
        return true;
    }
    if (m_nScore <= rules.m_nFailScore)
    {
        host->OnFailed();
        return true;
    }
    return false;
}

int32_t CShootGallery::AddGain(const ShootRules& rules, uint32_t index, const float* camera)
{
    const ShootSlot& slot = m_aSlots[index];
    const ShootKind& kind = rules.m_aKinds[rules.m_aTargetKinds[slot.m_nTarget]];
    const int32_t points = slot.m_nPhase == SHOOT_SLOT_ESCAPING ? kind.m_nEscapeScore
                           : slot.m_nPhase == SHOOT_SLOT_HIT    ? kind.m_nHitScore
                                                                : 0;
    if (points == 0)
        return 0;
    float position[3];
    SlotCentre(rules, index, position);
    // Homes need the view's translation to reach click coordinates. Grid centres are already in
    // them, as Shoot compares them with the click directly.
    if (!rules.m_bGrid)
        for (int i = 0; i < 2; ++i)
            position[i] += camera[i];
    position[2] = 0.0f;
    AddFigure(points, kind.m_fVanishTime, position);
    return points;
}

void CShootGallery::AddFigure(int32_t points, float flightTime, const float* position)
{
    m_listGains.push_back({1.0f, flightTime, {position[0], position[1], 0.0f}, points});
}

// Takes the first matching slot in index order, so one click hits one target at most. Appearing
// and escaping targets can be hit too, and a hit while escaping replaces the escape score.
int32_t CShootGallery::Shoot(CShootHost* host, const ShootRules& rules, float x, float y, const float* camera)
{
    for (uint32_t index = 0; index < m_aSlots.size(); ++index)
    {
        ShootSlot& slot = m_aSlots[index];
        if (slot.m_nTarget == SHOOT_SLOT_EMPTY || slot.m_nPhase == SHOOT_SLOT_HIT)
            continue;
        const ShootTarget& target = m_aTargets[slot.m_nTarget];
        const CManagedPart* part = host->TargetPart(target.m_nSubset);
        if (part == nullptr)
            continue;
        const float* home = &m_aHomes[slot.m_nTarget * 3u];
        float centre[3];
        float point[2] = {x, y};
        if (rules.m_bGrid)
        {
            SlotCentre(rules, index, centre);
            // The collision mesh lies at the target's home, so the click is moved back there: home
            // 100, centre 300, camera 0 and a click at 310 test the point 110.
            point[0] = x - (centre[0] - home[0]) + camera[0];
            point[1] = y - (centre[1] - home[1]) + camera[1];
        }
        else
            for (int i = 0; i < 3; ++i)
                centre[i] = home[i] + camera[i];
        // The radius test comes first: a target of radius 0 is never tested against its mesh.
        if (!(Length(centre[0] - x, centre[1] - y, centre[2]) < part->m_fRadius) ||
            !host->HitTestTarget(target.m_nSubset, point[0], point[1]))
            continue;

        // While shown, progress is the time left, so the fade must restart at 1. In the other
        // phases it already is the visible amount, and the fade goes on from there.
        if (slot.m_nPhase == SHOOT_SLOT_SHOWN)
            slot.m_fProgress = 1.0f;
        slot.m_nPhase = SHOOT_SLOT_HIT;
        // The phase must be set to hit by now, since AddGain picks the score by phase.
        AddGain(rules, index, camera);
        host->OnTargetHit(rules.m_aKinds[rules.m_aTargetKinds[slot.m_nTarget]], x, y);
        return static_cast<int32_t>(index);
    }
    return -1;
}
