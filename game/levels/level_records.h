#pragma once
// The small records of a level: its messages, arrow links, ambient sounds and bonus stars, and the
// states a level goes through.
#include <cstdint>

class CStream;

// The state of a level. 0 to 3: a hidden-object scene searches objects of that kind.
enum LevelState : uint32_t
{
    LEVEL_STATE_EXTRA = 0,
    LEVEL_STATE_HIDDEN = 1,
    LEVEL_STATE_COLLECTION = 2,
    LEVEL_STATE_BONUS = 3,
    // The scene: only arrows and ghosts remain; a mini-game: solved.
    LEVEL_STATE_DONE = 6,
    LEVEL_STATE_QUIZZ = 7,
    // Activating it starts the current param.
    LEVEL_STATE_NOT_STARTED = 14
};

// A sound index or a star index that names nothing.
constexpr uint16_t LEVEL_NO_SOUND = 0xFFFF;
constexpr uint16_t LEVEL_NO_STAR = 0xFFFF;
// Tutorial index of a level without a tutorial of its own.
constexpr uint32_t LEVEL_NO_TUTORIAL = 8;
constexpr uint32_t LEVEL_AMBIENT_SOUNDS = 2;
// Bytes of the 8-bit background name of a param.
constexpr uint32_t LEVEL_NAME_SIZE = 260;

// A message of a param: a game string shown once, or every time when it repeats. The second value is
// carried, not interpreted.
struct LevelMessage
{
    int32_t m_nId = -1;
    uint8_t m_bRepeat = 0;
    uint32_t m_nValue = 0;
    uint8_t m_bShown = 0;
};

// Bytes of a message in records and profiles: u32, u8, u32, u8.
constexpr uint32_t LEVEL_MESSAGE_SIZE = 10;

bool ReadLevelMessage(CStream* stream, LevelMessage* message);
bool WriteLevelMessage(CStream* stream, const LevelMessage& message);
// The message's id when it is due (not shown yet, an id other than -1), marking it shown unless it
// repeats; else -1.
int32_t TakeLevelMessage(LevelMessage* message);

// An arrow part of the level and the level it leads to.
struct ArrowLink
{
    uint32_t m_nPart = 0;
    uint32_t m_nLevel = 0;
};

// Intervals in 1/30-second frames.
struct AmbientSound
{
    float m_fMinInterval = 0.0f;
    float m_fMaxInterval = 0.0f;
    uint16_t m_nSound = LEVEL_NO_SOUND;
    uint8_t m_bLoop = 0;
    // Memory only: the sound played for good (a looping or fixed-interval one).
    uint8_t m_bDone = 0;
};

struct AmbientTimer
{
    float m_fElapsed = 0.0f;
    float m_fInterval = 0.0f;
};

// A bonus star: its scene position (z is 0), ManagedPartFlags and alpha. 20 bytes in a profile.
struct CLevelStar
{
    float m_vPosition[3] = {0.0f, 0.0f, 0.0f};
    uint32_t m_nFlags = 0;
    float m_fAlpha = 0.0f;
};

constexpr uint32_t LEVEL_STAR_SIZE = 20;
