#pragma once
// The shooting-gallery level (kind 0x4003): targets show up on the scene, the player clicks them for
// points, and the param ends when the score reaches its goal.
#include "game/minigames/minigame_kind.h"
#include "game/minigames/minigame_level.h"
#include "game/minigames/shoot_gallery.h"
#include "game/minigames/shoot_record.h"

#include <cstdint>

class C3DTexture;

constexpr uint32_t SHOOT_BUTTON_COUNT = 6;

struct CShootParam : CLevelParam
{
    ShootParamTail m_Tail;
};

class CShoot : public CMiniGameKind<CShootParam, SHOOT_BUTTON_COUNT, CMiniGame>, private CShootHost
{
public:
    CShoot(CWorldPrivate* privateBlock, uint16_t id);
    ~CShoot() override;

    // The level, then the empty target image.
    ResultCode Load() override;
    ResultCode Release() override;
    // The button charges.
    void Update() override;
    void Render() override;
    ResultCode OnClick(float x, float y) override;
    // The level's models, the grid centres and the target image, the games button.
    ResultCode Show() override;
    ResultCode Hide() override;
    // The level's snapshot, the slots, score, goal flag, fail message, buttons and both charges.
    ResultCode SaveSnapshot(CStream* stream) override;
    ResultCode LoadSnapshot(CStream* stream, uint32_t version) override;
    ResultCode LoadFromRaw(CStream* stream) override;
    void PlaySounds() override;
    uint32_t GetTutorialIndex() override { return 5; }
    bool IsTutorialRepeated() override { return true; }
    // The move on once the goal is reached; else the spawns; the targets and the points in every state.
    uint32_t CheckCompletion() override;
    uint32_t GetFirstTutorialPage() override { return 24; }
    // Page 30 and one page per kind with a tutorial text.
    uint32_t GetLastTutorialPage() override { return 30 + TutorialKindCount(); }
    bool IsTutorialPageHidden(uint32_t page) override;
    void SetTutorialPageText() override;
    void RenderTutorial() override;
    bool CanZoom() override { return false; }

    // Empties the board; with full, the solve and skip buttons charge again.
    ResultCode ResetBoard(bool full);
    // The grid centres of every param and the target image.
    ResultCode BuildSlots();
    // A click on a shown game button.
    void OnGameButton(uint32_t button);
    // The solve button's points, flying from the hint dial.
    void AddSolutionGain();

    C3DTexture* m_pTargetImage;
    float m_vScoreAnchor[3];
    CShootGallery m_Gallery;
    int32_t m_nTutorialKind;

protected:
    ResultCode StartBoard() override { return ResetBoard(true); }

private:
    uint32_t NextRandom() override;
    const CManagedPart* TargetPart(uint32_t subset) override;
    bool HitTestTarget(uint32_t subset, float x, float y) override;
    void OnTargetHit(const ShootKind& kind, float x, float y) override;
    void OnGoalReached() override;
    void OnFailed() override;
    // The kinds of the current param that have a tutorial page.
    uint32_t TutorialKindCount();
    // A kind's tutorial page: its target at the top, its hit and escape texts below.
    void DrawKindPage(const ShootKind& kind);
    void DrawScore();
    // The developer's view of the targets' collision meshes.
    void DrawTargetOverlay();
    void DrawGains();
};
