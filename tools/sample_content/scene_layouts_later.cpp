// The two scenes after the jigsaw: the cellar, searched in the dark by a lamp, and the clock tower, whose
// last question ends the adventure.
#include "tools/sample_content/scene_layout.h"
#include "tools/sample_content/scene_object_names.h"

namespace
{
constexpr uint32_t kCellar = 7, kClockTower = 8;
// A level number past every level of the sample, the bonus mini-games included.
constexpr uint32_t kPastTheLevels = 12;
// The cellar's step messages among the game strings.
constexpr int32_t CELLAR_LAMP_LIT_TEXT = 174, CELLAR_IN_THE_DARK_TEXT = 175;
// Said as the cellar's lever opens the way up to the clock tower.
constexpr int32_t CELLAR_LEVER_TEXT = 183;
// Said as the cellar's last find in the dark clears the way up.
constexpr int32_t CELLAR_LAST_FIND_TEXT = 193;
// The clock tower's last question and its one answer.
constexpr int32_t CLOCK_TOWER_QUESTION = 191;
} // namespace

// Level 7, the cellar: the lantern and a candle first, then the hidden objects in the dark, found by the
// light that follows the pointer (the broom brings the spider on it along); the last of them leads on to
// the clock tower, and so does the lever beside the arch, which opens a way up as soon as it is found.
SampleScene Cellar()
{
    SampleScene s;
    s.parts = {
        Room(),
        Object(SCENE_EXTRA, OBJECT_LANTERN, "lantern", 200, 600, 50, 0, 0.2f),
        Object(SCENE_EXTRA, OBJECT_CANDLE, "candle", 620, 560, 40, 10, 0.2f),
        Arrow(0, 940, 680),
        Object(SCENE_HIDDEN, OBJECT_BOTTLE, "bottle", 300, 294, 40, 0, 0.35f),
        Object(SCENE_HIDDEN, OBJECT_CHEESE, "cheese", 120, 160, 36, 0, 0.3f),
        Object(SCENE_HIDDEN, OBJECT_MOUSE, "mouse", 548, 650, 36, 0, 0.4f),
        Object(SCENE_HIDDEN, OBJECT_SPIDER, "spider", 470, 170, 30, 0, 0.4f),
        Object(SCENE_HIDDEN, OBJECT_APPLE, "apple", 760, 524, 30, 0, 0.3f),
        Object(SCENE_HIDDEN, OBJECT_PADLOCK, "padlock", 980, 380, 34, 15, 0.45f),
        Object(SCENE_HIDDEN, OBJECT_CHAIN, "chain", 620, 250, 48, 70, 0.45f),
        Object(SCENE_HIDDEN, OBJECT_COIN, "coin", 380, 700, 28, 0, 0.3f),
        Object(SCENE_HIDDEN, OBJECT_BONE, "bone", 860, 660, 46, 30, 0.4f),
        Object(SCENE_HIDDEN, OBJECT_BROOM, "broom", 96, 430, 80, -10, 0.3f),
        Object(SCENE_HIDDEN, OBJECT_JAR, "jar", 230, 296, 38, 0, 0.3f),
        // Large enough to be told from the chain in the dark.
        Object(SCENE_HIDDEN, OBJECT_ROPE, "rope", 680, 140, 72, 0, 0.2f),
        Clutter("web", 990, 40, 90, 0, 0.7f),
        Clutter("wood", 150, 704, 100, 0, 0.7f),
        Clutter("package", 460, 620, 80, 0, 0.7f),
        Clutter("potato", 282, 646, 50, 0, 0.7f),
        Clutter("onion", 326, 664, 44, 0, 0.7f),
        Clutter("wine", 256, 160, 44, 0, 0.8f),
        Clutter("mousetrap", 600, 700, 60, 0, 0.7f),
        Object(SCENE_HIDDEN, OBJECT_LEVER, "lever", 600, 420, 44, 0, 0.35f),
    };
    const uint32_t lever = static_cast<uint32_t>(s.parts.size()) - 1;
    s.parts.insert(s.parts.end(), {
                                      // Furniture in front of some objects, and clutter of their colours
                                      // beside others.
                                      Cover("potato", 402, 704, 40, 0, 0, 0.7f),
                                      Cover("wood", 575, 662, 56, 0, 1, 0.7f),
                                      Cover("wine", 319, 300, 36, 0, 2, 0.8f),
                                      Clutter("onion", 788, 530, 32, 0, 0.7f),
                                  });
    const uint32_t n = static_cast<uint32_t>(s.parts.size());
    SceneLevelInput& level = s.level;
    level.arrowLinks = {{3, kClockTower}};
    level.heads.resize(1);
    level.heads[0].arrowSounds = {SCENE_HINT_SOUND};
    // The pointer moves the lamp rather than the view.
    level.heads[0].takesPointerInput = 1;
    // A chime as the cellar's intro opens, and the low hum of the dark, looping from the start.
    level.heads[0].introSound = SCENE_HINT_SOUND;
    level.heads[0].ambient[0] = {1.0f, 1.0f, SCENE_AMBIENT_SOUND, 1};
    SceneParamInput search = SearchParam(n);
    search.firstKind = 0;
    search.steps[0].nextKind = 1;
    // The hidden objects are searched in the dark, with a word as the lamp is lit and one as it goes
    // into the dark.
    search.steps[1].flashlight = 1;
    search.steps[0].endMessage = {CELLAR_LAMP_LIT_TEXT, 0, 0, 0};
    search.steps[1].startMessage = {CELLAR_IN_THE_DARK_TEXT, 0, 0, 0};
    // The last object found in the dark clears the way up to the clock tower, with a word.
    search.steps[1].nextLevel = static_cast<int32_t>(kClockTower);
    search.steps[1].endMessage = {CELLAR_LAST_FIND_TEXT, 0, 0, 0};
    // The lever beside the arch is on no list: found by the lamp, it is pulled (without a burst, in the
    // dark) and opens the way up to the clock tower, whatever is left to find.
    search.unlist = {Target(kCellar, lever)};
    search.noBurst.assign(n, 0);
    search.noBurst[lever] = 1;
    search.doneMessage = {CELLAR_LEVER_TEXT, 0, 0, 0};
    // The spider sits on the broom: while the band asks for the spider, the broom is found with it.
    constexpr uint32_t spider = 7, broom = 13;
    search.links.assign(n, {});
    search.links[broom] = {spider};
    search.exitLevel = static_cast<int32_t>(kClockTower);
    level.params = {search};
    return s;
}

// Level 8, the clock tower: its hidden objects among the gears, then a last question with one answer that
// winds the great clock and leads past the last level, to the ending. The player stands at the top of a
// ladder: the view opens up under the bell, a drag looks around (the view goes the other way), and the
// ladder's rails and rungs stay before the eyes, taking the clicks meant for what lies behind them. The
// menu bar and its hint stay: the gears hide the hardest search of the game.
SampleScene ClockTower()
{
    SampleScene s;
    SamplePart ladder = Object(SCENE_BACKGROUND, SCENE_NO_ID, "ladder", 360, 650, 210, 0);
    ladder.mask = 0;
    ladder.light = 0.6f;
    s.parts = {
        Room(),
        Object(SCENE_HIDDEN, OBJECT_BELL, "bell", 700, 112, 44, 10, 0.3f),
        Object(SCENE_HIDDEN, OBJECT_ALARM_CLOCK, "alarm", 300, 630, 40, -10, 0.3f),
        Object(SCENE_HIDDEN, OBJECT_MANTEL_CLOCK, "mantel", 940, 538, 44, 0, 0.3f),
        Object(SCENE_HIDDEN, OBJECT_STOPWATCH, "stopwatch", 600, 420, 34, 20, 0.4f),
        Object(SCENE_HIDDEN, OBJECT_OWL, "owl", 250, 536, 46, 0, 0.35f),
        Object(SCENE_HIDDEN, OBJECT_BAT, "bat", 820, 94, 40, 180, 0.4f),
        Object(SCENE_HIDDEN, OBJECT_TELESCOPE, "telescope", 420, 650, 52, -30, 0.35f),
        Object(SCENE_HIDDEN, OBJECT_DOVE, "dove", 380, 160, 40, 0, 0.35f),
        Object(SCENE_HIDDEN, OBJECT_BOLT, "bolt", 130, 420, 30, 0, 0.45f),
        Object(SCENE_HIDDEN, OBJECT_TRUMPET, "trumpet", 720, 690, 52, 20, 0.3f),
        Object(SCENE_HIDDEN, OBJECT_COGWHEEL, "cogwheel", 860, 500, 40, 0, 0.5f),
        Object(SCENE_HIDDEN, OBJECT_HOURGLASS, "glass", 480, 536, 40, 0, 0.3f),
        Clutter("bricks", 980, 680, 90, 0, 0.8f),
        Clutter("ladder", 60, 560, 200, 0, 0.8f),
        Clutter("web", 40, 110, 80, 0, 0.8f),
        Clutter("package", 560, 690, 80, 0, 0.8f),
        Clutter("mousetrap", 860, 700, 56, 0, 0.8f),
        Clutter("pick", 200, 690, 70, -20, 0.8f),
        ladder,
    };
    const uint32_t rungs = static_cast<uint32_t>(s.parts.size()) - 1;
    s.parts.insert(s.parts.end(), {
                                      // Furniture in front of some objects (mask 0 is the ladder's).
                                      Cover("package", 279, 550, 50, 0, 1, 0.8f),
                                      Cover("bricks", 972, 550, 48, 0, 2, 0.8f),
                                      Cover("package", 756, 702, 56, 0, 3, 0.8f),
                                  });
    // A second cogwheel among the gears: the band counts the two under one name.
    s.parts.push_back(Object(SCENE_HIDDEN, OBJECT_COGWHEEL, "cogwheel", 170, 300, 34, 30, 0.5f));
    const uint32_t n = static_cast<uint32_t>(s.parts.size());
    SceneLevelInput& level = s.level;
    level.heads.resize(1);
    level.heads[0].startsAtTop = 1;
    level.heads[0].dragInverted = 1;
    // The slow beat of the clockwork, looping from the start.
    level.heads[0].ambient[0] = {1.0f, 1.0f, SCENE_TICK_SOUND, 1};
    SceneParamInput search = SearchParam(n);
    search.firstKind = 1;
    // The band's four entries are all that its fit test weighs.
    search.fitTestLimit = search.listLimit;
    // Once every object is found, the great clock is wound by the one answer to the last question, which
    // says the tower's last words. No level of the adventure follows (the bonus mini-games come after it):
    // the game ends once they are read.
    search.steps[1].nextKind = 7;
    SetQuizz(&search, CLOCK_TOWER_QUESTION, {CLOCK_TOWER_QUESTION + 1}, 0, -1,
             static_cast<int32_t>(kPastTheLevels), -1);
    // The answer is written in the second slot: the quiz moves it to the middle from wherever the draw
    // puts it.
    search.answers[1] = search.answers[0];
    search.answers[0] = {};
    search.pin = {Target(kClockTower, rungs)};
    level.params = {search};
    return s;
}
