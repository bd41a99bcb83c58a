/*
 * Collects the sounds and messages of one level while a run goes on. Watch installs two hooks:
 * Note reads the world on the program's thread and appends to m_aMessages, then the watch on the
 * test's thread finds new messages by comparing that list's size with m_nPictured.
 */
#include "tests/game/playthrough_signs.h"

#include "game/widgets/popup_text.h"
#include "game/world/hidden_objects_world.h"
#include "sound/sound_buffer.h"
#include "sound/sounds_manager.h"
#include "tests/game/mixing_hold.h"

CLevelSigns::CLevelSigns(int32_t level, uint16_t introSound, uint16_t ambientSound)
    : m_nLevel(level), m_nIntroSound(introSound), m_nAmbientSound(ambientSound)
{
}

void CLevelSigns::Watch(CPlaythroughRun& run, const std::string& prefix)
{
    // Both hooks hold this object's address, so it must outlive them, or the run must be given
    // empty functions first.
    run.SetFrameCheck([this](CHiddenObjectsWorld* world) { Note(world); });
    run.SetFrameWatch(
        [this, &run, prefix]
        {
            // The Frames call below enters this watch again on each frame; the flag makes those
            // nested calls return at once.
            if (m_bPicturing || m_nPictured == m_aMessages.size())
                return;
            // A new message is let open for a while before its picture, while nothing reads on.
            m_bPicturing = true;
            m_nPictured = m_aMessages.size();
            run.Frames(MESSAGE_OPEN_FRAMES);
            run.Picture(prefix + "message" + std::to_string(m_aMessages[m_nPictured - 1]));
            m_bPicturing = false;
        });
}

void CLevelSigns::Note(CHiddenObjectsWorld* world)
{
    if (world->m_nCurrentLevel != m_nLevel && world->m_nNextLevel != m_nLevel)
        return;
    const auto playing = [world](uint16_t index)
    {
        CSoundBuffer* sound =
            world->m_pSoundsManager != nullptr ? world->m_pSoundsManager->GetSound(index) : nullptr;
        return sound != nullptr && sound->IsPlaying();
    };
    const GameState state = world->m_nGameState;
    const bool intro = state >= GAME_STATE_LEVEL_INTRO_FADE && state <= GAME_STATE_LEVEL_INTRO;
    if (intro && playing(m_nIntroSound))
        m_bIntroSound = true;
    // The mixing is held from the level's loading until its intro sound is seen or the intro is over.
    const bool opening = state >= GAME_STATE_LEVEL_LOADING && state <= GAME_STATE_LEVEL_INTRO;
    const bool hold = opening && !m_bIntroSound;
    // A hold that fails leaves the flag false and is tried again next frame; a release clears it
    // whatever HoldMixing returns.
    if (hold != m_bMixingHeld)
        m_bMixingHeld = HoldMixing(world, hold) && hold;
    if (state == GAME_STATE_PLAYING && world->m_nCurrentLevel == m_nLevel && playing(m_nAmbientSound))
        m_bAmbientSound = true;
    const auto* popup = dynamic_cast<const CPopupText*>(world->m_pPopupIngame);
    // A message open for many frames is noted once, but one that returns after another is noted
    // again: 174, 174, 175, 174 gives 174, 175, 174.
    if (state == GAME_STATE_LEVEL_MESSAGE && world->m_nCurrentLevel == m_nLevel && popup != nullptr &&
        popup->GetMessageId() != -1 && (m_aMessages.empty() || m_aMessages.back() != popup->GetMessageId()))
        m_aMessages.push_back(popup->GetMessageId());
}
