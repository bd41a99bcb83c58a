#pragma once
// The hidden-object scene (level kind 0x4001): a painted room whose parts are the objects to find. Each
// param is played as a chain of steps, one searchable object kind per step, listed in the toolbar; found
// objects fade, burst and bring their linked and dependent parts along; a param may end in a quiz; a
// done scene keeps only its arrows and ghosts.
#include "game/levels/conditional_tooltip.h"
#include "game/levels/hidden_objects_scene_param.h"
#include "game/levels/level.h"
#include "game/levels/quiz_layout.h"
#include "game/levels/scene_toolbar_list.h"
#include "game/levels/tutorial_pages.h"
#include "game/widgets/toolbar_world.h"
#include "game/world/timed_scene.h"
#include "present/element_kind.h"

#include <cstdint>
#include <string>

class CBackground;
class CBorders;
class CFlashlight;
class CHint;
class CParticules;
class CToolbar;
class CTooltip;

// What CheckCompletion answers while parts fade with the toolbar shown.
constexpr uint32_t SCENE_FADING = 3;

struct CHiddenObjectsSceneParam : CLevelParam
{
    SceneParamTail m_tail;
};

class CHiddenObjectsScene : public CLevel, public CTimedScene, public CTooltipScene, public CToolbarScene
{
public:
    CHiddenObjectsScene(CWorldPrivate* privateBlock, uint16_t id);
    ~CHiddenObjectsScene() override;

    // The level, then the silhouette object.
    ResultCode Load() override;
    ResultCode Release() override;
    // The level's models, then "%s_level_%d.sil.3dx" into the silhouette object.
    ResultCode Show() override;
    ResultCode Hide() override;
    // The level's record, each param's tail and the scene's own fields.
    ResultCode LoadFromRaw(CStream* stream) override;
    ResultCode AllocParams(uint32_t count) override;
    CLevelParam* GetParam(uint32_t index) override;
    void PlaySounds() override;

    // The toolbar's pictures are the scene model's subsets, each at its part's place in the room.
    C3DObject* GetToolbarPicture() override { return m_pSceneObject; }
    void GetToolbarPictureCentre(uint32_t objectIndex, float* out) override;

    // Enters state s of the current param; 14 starts the param and walks the chain of kinds until one
    // starts. RESULT_FAIL: the state is set but the step found nothing to list (or the quiz has no
    // question).
    ResultCode Activate(uint32_t state) override;
    void Reset() override;
    void StartTimer(uint32_t extraSeconds) override;
    void OnTimeOver() override;
    void Leave() override;

    // Timed play settings of the params.
    uint32_t GetParamCount() override { return m_nParamCount; }
    uint32_t GetFirstStepKind(uint32_t param) override;
    uint32_t GetNextStepKind(uint32_t param, uint32_t kind) override;
    // A negative count adds nothing.
    void SetExtraSeconds(uint32_t param, uint32_t kind, int32_t seconds) override;
    // Kept in the param's reserved value.
    void SetZoomRatio(uint32_t param, float ratio) override;
    uint32_t GetCurrentParam() override { return m_nCurrentParam; }
    uint32_t CheckCompletion() override;
    bool RestoreSnapshot(uint32_t objectKind, int32_t except) override;

    ResultCode OnPointerDown(float x, float y) override;
    ResultCode OnPointerMove(float x, float y, const float* movement) override;
    ResultCode OnPointerUp(float x, float y) override;
    ResultCode OnClick(float x, float y) override;
    void ShowHint() override;
    void Update() override;
    void Render() override;

    ResultCode SaveState(CStream* stream) override;
    ResultCode LoadState(CStream* stream, uint32_t version) override;
    ResultCode LoadSnapshot(CStream* stream, uint32_t version) override;

    bool IsQuizzState() override { return m_nState == LEVEL_STATE_QUIZZ; }
    bool AreStarsDisabled() override { return m_nState == LEVEL_STATE_DONE; }
    bool IsTimerDisabled() override { return false; }
    bool IsHintEnabled() override { return true; }
    bool IsHintPaused() override;
    bool IsHintDisabled() override;
    bool IsPinnedToMinY() override;
    bool CanZoom() override;
    CManagedObject3D* GetOpenTooltip() override;
    void SolveStep() override;
    void RestartTimedEffect() override;

    // Tutorial pages.
    uint32_t GetTutorialIndex() override;
    uint32_t GetFirstTutorialPage() override;
    uint32_t GetLastTutorialPage() override;
    bool IsTutorialPageHidden(uint32_t page) override;
    void SetTutorialPageText() override;
    void RenderTutorial() override;
    // Tutorial page 5: the menu-bar buttons, each with its line of the "tuto" pop-up's text.
    void RenderMenuBarPage();

    // Steps.
    // Leaves the current step: restart starts the param; else the exit's level, param, or the next kind.
    ResultCode NextStep(uint8_t restart, int32_t nextParam, int32_t nextLevel);
    uint32_t GetNextStepKind();
    uint32_t UpdatePartFades();
    ResultCode FinishParam(uint32_t part);
    void StartBlinks();

    // Finds.
    // chained: found on behalf of another part (no sound, no further links); origin 0xFFFF: the part.
    void OnPartFound(uint32_t part, uint8_t chained, uint16_t origin) override;

    // The step's list: the toolbar's entries, or the scene's own ids without a toolbar.
    bool IsEntryShown(uint32_t part);
    uint32_t EntryCount();
    // The toolbar's entries not being removed, as its last update counted them.
    uint32_t LiveEntryCount();
    bool EntriesEmpty();

    // Quiz.
    void SetUpQuizz();
    // After a load: the quiz stays closed when an answer's words wait in the queue.
    void ResumeAnsweredQuizz();
    ResultCode UpdateQuizz();
    ResultCode RenderQuizz();
    ResultCode ChooseQuizzAnswer(uint32_t place);
    ResultCode ApplyQuizzAnswer();

    void DrawParts();
    // The developer's label of a part in the overlay: its name's id, or an arrow's part index.
    void RenderDeveloperLabel(uint32_t index, uint32_t colour);
    void RenderDeveloperOverlay();

    // The current param's scene fields, or null.
    CHiddenObjectsSceneParam* SceneParam();
    const CLevelStep* CurrentStep();
    bool InFlashlightStep();

    uint8_t m_abAnswerOrder[QUIZZ_ANSWER_COUNT];
    uint8_t m_nChosenAnswer;
    uint8_t m_bQuizzOpen;
    int32_t m_nTriggerPart;
    uint8_t m_bBusy;
    uint8_t m_bTriggerWasShown;
    C3DObject* m_pSilhouette;
    SceneTail m_sceneTail;
    float m_fSway;
    CTooltip* m_pOpenTooltip;
    int32_t m_nSelectedPart;
    // Texts laid out by the quiz: the question and one per answer index.
    std::u16string m_szQuizzQuestion;
    std::u16string m_aszQuizzAnswers[QUIZZ_ANSWER_COUNT];
    // Per place: the pointer was over the answer when it was drawn last.
    uint8_t m_abAnswerHit[QUIZZ_ANSWER_COUNT];

protected:
    void FreeParams() override;
    // One activation, without the walk to the next kind.
    ResultCode ActivateState(uint32_t state);
    // Activations following the next kinds until one starts (bounded).
    void ActivateChain(uint32_t state);
    ResultCode BuildToolbar();
    // The part lies under both the press and the current pointer position; u and v of the current hit.
    virtual bool IsPartHit(uint32_t part, float* u, float* v);
    // A background part blocks the click at the texel under the pointer.
    bool BlocksClick(uint32_t part, float u, float v);
    bool IsClickable(uint32_t part);
    void SelectPart(uint32_t part, CTooltip* tooltip);
    void FadeToggle(uint32_t part);
    void StopBlink(uint32_t part);
    CParticuleEffect* StartBlink(uint32_t part, uint8_t randomPhase);
    // A claimed collection object flies from the origin part to the tooltip's part.
    void LaunchToTooltip(uint32_t from, uint32_t part, CTooltip* tooltip, uint32_t tooltipPart);
    void PartPosition(uint32_t part, const float* point, float* out, bool sway);
    uint32_t CountListable(uint32_t kind);

    void ClearEntries();
    void AddEntry(uint32_t id, uint32_t part, float width, float height, bool fadeIn);
    // True when the list became empty (or its last entry started to go).
    bool RemoveEntry(uint32_t part);

    // The world's widgets, or null.
    CToolbar* Toolbar() const;
    CFlashlight* Flashlight() const;
    CBorders* Borders() const;
    CBackground* Background() const;

private:
    std::vector<uint32_t> m_aEntryIds;
    CLevelParamArray<CHiddenObjectsSceneParam> m_params;
};

// The developer overlay's colour of a part: grey for other kinds, red for triggers, orange when found or
// fading, green when listed, yellow when active, else blue.
uint32_t DeveloperPartColour(const CManagedPart& part, uint32_t state, bool listed);

// The element as a hidden-object scene, or null.
CHiddenObjectsScene* HiddenObjectsSceneOf(CManagedObject3D* element);
