#pragma once
// What one level lets a player hear and read on the way through it, noted frame by frame: the sound
// heard with its intro, an ambient sound heard while it is played, and the messages it shows, in order,
// each pictured as it first shows.
#include "tests/game/playthrough_run.h"

#include <cstdint>
#include <string>
#include <vector>

class CLevelSigns
{
public:
    CLevelSigns(int32_t level, uint16_t introSound, uint16_t ambientSound);

    // Notes the signs after every frame of the run from now on; pictures are named with the prefix.
    void Watch(CPlaythroughRun& run, const std::string& prefix);

    bool IntroSoundHeard() const { return m_bIntroSound; }
    bool AmbientSoundHeard() const { return m_bAmbientSound; }
    const std::vector<int32_t>& Messages() const { return m_aMessages; }

private:
    void Note(CHiddenObjectsWorld* world);

    int32_t m_nLevel;
    uint16_t m_nIntroSound;
    uint16_t m_nAmbientSound;
    bool m_bIntroSound = false;
    bool m_bAmbientSound = false;
    bool m_bMixingHeld = false;
    std::vector<int32_t> m_aMessages;
    size_t m_nPictured = 0;
    bool m_bPicturing = false;
    static constexpr int MESSAGE_OPEN_FRAMES = 90;
};
