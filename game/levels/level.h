#pragma once
// The base of every playable level: a scene element with a list of params (the playable variants of
// the level), a queue of messages for the world's pop-ups, two ambient sounds, bonus stars, arrows to
// other levels and tutorial pages. Never created by itself: each kind allocates its params and reads
// its own record tail after this one.
#include "game/levels/level_message_queue.h"
#include "game/levels/level_param.h"
#include "game/levels/level_records.h"
#include "game/widgets/hint.h"
#include "game/world/input_targets.h"
#include "game/world/message_sources.h"
#include "present/managed_object3d.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class CHiddenObjectsWorld;
class CParticules;
class CSoundsManager;
class CStars;
struct HiddenObjectsGameData;

class CLevel : public CManagedObject3D, public CLevelInput, public CHintLevel, public CMessageSource
{
public:
    // Kind 0x4000, state 14, no message, no star, every array empty.
    CLevel(CWorldPrivate* privateBlock, uint16_t id);
    ~CLevel() override;

    // The element, then the star array of [STARS] STARS_COUNT_PER_LEVEL.
    ResultCode Load() override;
    // Deletes the params' actions, frees the params, links, queue and stars, then the element.
    ResultCode Release() override;
    void Update() override {}
    void Render() override {}
    // The scene and collision models "%s_level_%d.obj.3dx" and ".col.3dx", the stars, then the element.
    ResultCode Show() override;
    // Hides the element and frees the models' meshes.
    ResultCode Hide() override;
    ResultCode SaveState(CStream* stream) override;
    ResultCode SaveSnapshot(CStream* stream) override;
    // A stored param count other than the level's, a current param past the params or a current star
    // past the stars is refused; a short block leaves the level's own fields as they were.
    ResultCode LoadState(CStream* stream, uint32_t version) override;
    ResultCode LoadSnapshot(CStream* stream, uint32_t version) override;
    // The element record, the params and arrow links and every param's head; the kind's tail follows.
    ResultCode LoadFromRaw(CStream* stream) override;

    // Queries of the current param.
    uint32_t IsZoomLocked() override;
    bool IsQuizzState() override { return false; }
    float GetMaxZoomRatio() override { return 0.0f; }
    float GetParamFloat() override;
    bool IgnoresClickAbuse() override;
    bool TakesPointerInput() override;
    bool IsDragInverted() override;
    bool IsMenuBarHidden() override;
    bool IsToolbarHidden() override;
    // The menu-bar-hidden flag.
    bool IsHintPaused() override;
    // The menu bar hidden or the level done.
    bool IsHintDisabled() override;
    bool StartsAtTop() override;
    bool IsPinnedToMinX() override { return false; }
    bool IsPinnedToMinY() override { return false; }

    // Loads the param's time-over, ambient and arrow sounds without playing them (nothing in bonus play).
    void PlaySounds() override;
    // Run by every kind before its own part; state 14 starts the current param.
    ResultCode Activate(uint32_t state) override;
    // Restarts the current param: reset actions, fades settled, found hidden objects back.
    void Reset() override;

    // Level operations, with the defaults of the base.
    uint32_t GetTutorialIndex() override { return LEVEL_NO_TUTORIAL; }
    virtual bool IsTutorialRepeated() { return false; }
    virtual bool AreStarsDisabled() { return true; }
    virtual bool IsTimerDisabled() { return true; }
    virtual bool IsHintEnabled() { return true; }
    // The kind's param array of count params.
    virtual ResultCode AllocParams(uint32_t count);
    // The param at that index, or null.
    virtual CLevelParam* GetParam(uint32_t index);
    // Stops the game timer; the kinds start it with their seconds.
    virtual void StartTimer(uint32_t extraSeconds);
    virtual void OnTimeOver();
    // The level ends without a further level: the first queued message id when there is one (the world
    // shows it first, and the game finishes once the queue is read), else 0 once the game is finished.
    virtual int32_t Complete();
    // Per playing frame: finishes the game that Complete left waiting for its words, once they are read.
    void CompleteAfterWords();
    // Per frame: non-zero while the level is finishing.
    virtual uint32_t CheckCompletion() { return 0; }
    virtual void RenderArrows();
    virtual void Leave() {}
    void OnHintCharged() override {}
    // After the player used a hint: a new star may come into play.
    void ShowHint() override;
    virtual uint32_t GetFirstTutorialPage() { return 0; }
    virtual uint32_t GetLastTutorialPage() { return 0; }
    virtual bool IsTutorialPageHidden(uint32_t) { return false; }
    virtual void OpenTutorial(uint32_t first, uint32_t second);
    virtual bool HasPrevTutorialPage();
    // RESULT_FAIL below the first page (the world then closes the tutorial).
    virtual ResultCode PrevTutorialPage();
    virtual bool HasNextTutorialPage();
    // RESULT_FAIL past the last page.
    virtual ResultCode NextTutorialPage();
    virtual void SetTutorialPageText() {}
    virtual void RenderTutorial() {}
    virtual void RenderSolved() {}
    // Not locked, a zoom ratio other than 1 and no pointer input of its own.
    bool CanZoom() override;

    // The rest of the level's face.
    uint32_t GetLevelState() override { return m_nState; }
    CManagedObject3D* GetOpenTooltip() override { return nullptr; }
    void SolveStep() override {}
    void RestartTimedEffect() override {}

    // Messages.
    void PushMessageId(int32_t id);
    int32_t PeekMessageId() const override;
    void PopMessageId() override;
    // The intro message of the param (-1: the current one) when it is due, -1 none; answers the current
    // message.
    int32_t TakeIntroMessageId(int32_t param);
    // The intro sound of the current param, 0xFFFF none.
    uint16_t GetIntroSound();
    // The level shows no message of its own any more.
    void ClearCurrentMessage() { m_nCurrentMessage = -1; }

    // Ambient sounds.
    void UpdateAmbientSounds();
    // Looping sounds played for good start again on the next update.
    void ResetAmbientSounds();

    // Bonus stars.
    void PlaceStars();
    void PickNextStar();
    bool UpdateStar();
    void RenderStar();
    // RESULT_FAIL when the click is not on the star in play.
    ResultCode ClickStar(float x, float y);
    void RenderStarMarker();
    void DrawStarIcon(float y);

    // Arrows: RESULT_FAIL when no arrow of a done level takes the click.
    ResultCode ClickArrow(float x, float y);
    // Plays the current param's sound of that arrow link, kept through the coming scene change.
    void PlayArrowSound(size_t link);
    // The same for the first arrow link that leads to the level.
    void PlayArrowSoundTo(int32_t level);

    // Tutorial drawing helpers.
    void DrawTutorialCaption();
    void RenderPopupBubble();
    // The "tuto" pop-up's whole text (empty without one) and the symbol at which it cuts its pages.
    std::u16string TutorialPopupText() const;
    WCHAR TutorialPageBreak() const;
    // A text of a tutorial page at (x, y), (0, y) without x, in the world's main font and game text size
    // and colour.
    void DrawTutorialText(const std::u16string& text, float x, float y, uint32_t flags) const;
    void DrawTutorialText(const std::u16string& text, float y, uint32_t flags) const
    {
        DrawTutorialText(text, 0.0f, y, flags);
    }
    // Whether the page lies within the tutorial last opened (a step past its first or last page leaves
    // the page number outside it while the tutorial closes).
    bool IsOpenTutorialPage(uint32_t page) const
    {
        return page >= m_nOpenTutorialFirst && page <= m_nOpenTutorialLast;
    }

    // The current param, or null.
    CLevelParam* CurrentParam();
    // The world of the private block and the game block, or null.
    CHiddenObjectsWorld* World() const;
    HiddenObjectsGameData* GameData() const;
    uint32_t PlayMode() const;
    // The world's hint button, particles and star picture, or null.
    CHint* Hint() const;
    CParticules* Particules() const;
    CStars* Stars() const;
    // The world's sounds manager when it has an audio engine, or null.
    CSoundsManager* Sounds() const;

    uint32_t m_nParamCount;
    uint32_t m_nCurrentParam;
    uint32_t m_nState; // LevelState
    std::vector<ArrowLink> m_aArrowLinks;
    int32_t m_nCurrentMessage;
    MessageIdQueue m_queueMessages;
    uint8_t m_bTimeOver;
    uint8_t m_bTimeOverPending;
    uint8_t m_bCompletePending;
    AmbientTimer m_aAmbient[LEVEL_AMBIENT_SOUNDS];
    std::vector<CLevelStar> m_aLevelStars;
    uint16_t m_nCurrentStar;
    float m_fStarAngle;
    uint16_t m_nStarCount;
    uint32_t m_nOpenTutorialFirst = 0;
    uint32_t m_nOpenTutorialLast = 0;
    // The name format of the model that the last Show could not read ("%s_level_%d.col.3dx", ...), or
    // null.
    const WCHAR* m_szUnreadableModel = nullptr;

protected:
    // Frees the kind's param array (after the heads were released).
    virtual void FreeParams() {}
    // Runs the start or reset actions of the current param, then the open tooltips' completion checks.
    void RunStartActions();
    void RunResetActions();
    // Runs the actions in order with no argument, then the open tooltips' completion checks.
    void RunActions(std::initializer_list<const std::unique_ptr<CSceneAction>*> actions);
    void CheckTooltipsDone();
    // New random intervals for both ambient sounds, their timers and done flags cleared.
    void RollAmbientTimers();
    // A fraction in [0, 1) from the world's generator.
    float RandomFraction() const;
    // The game timer of the world.
    void StopGameTimer();
    void AddTimerSeconds(uint32_t seconds);
    // The star's place on the screen.
    void StarScreenPosition(const CLevelStar& star, float* out) const;
};

// The level of an element, or null when it is none.
CLevel* LevelOf(CManagedObject3D* element);
