// The first three scenes of the sample: the workshop, the library and the winter garden.
#include "tools/sample_content/scene_layout.h"
#include "tools/sample_content/scene_object_names.h"
#include "tools/sample_content/tooltip_sample.h"

namespace
{
// Said as the workshop's lever is pulled, among the game strings.
constexpr int32_t WORKSHOP_LEVER_PULLED_TEXT = 176;
// The winter garden's fountain question, followed by its right and its wrong answer.
constexpr int32_t GARDEN_FOUNTAIN_QUESTION = 180;
// Said as a timed restart starts the workshop again once its panel is full.
constexpr int32_t WORKSHOP_PANEL_KEPT_TEXT = 188;
} // namespace

// Level 0, the workshop: every object kind, a link, a dependent of two objects, a trigger, a ghost, a
// partly covering plant with a click mask and a quiz of three answers. Parts 1 to 3 are the collection
// objects that tooltip 0 collects. Param 0 searches, param 1 is done (ghosts and the arrow to level 1),
// param 2 asks the quiz again after a wrong answer, param 3 (switched to by the full panel) searches from
// the bonus step on with the panel kept full.
SampleScene Workshop()
{
    SampleScene s;
    SamplePart cup = Object(SCENE_COLLECTION, OBJECT_TEACUP, "cup", 778, 150, 60, 0, 0.1f);
    SamplePart box = Object(SCENE_COLLECTION, OBJECT_MUSIC_BOX, "box", 636, 468, 64, 0, 0.1f);
    SamplePart ring = Object(SCENE_COLLECTION, OBJECT_GOLD_RING, "ring", 380, 700, 42, 10, 0.1f);
    for (SamplePart* part : {&cup, &box, &ring})
        part->tooltip = 1;
    SamplePart plant{SCENE_BACKGROUND, SCENE_NO_ID, "plant", 0, 262, 560, 322, 660};
    plant.mask = 0;
    SamplePart lever = Object(SCENE_BONUS, OBJECT_LEVER, "lever", 980, 420, 54, 0, 0.1f);
    lever.flags |= SCENE_UNLISTED;
    SamplePart drawer{SCENE_DECOR, SCENE_NO_ID, "drawer", 0, 560, 535, 660, 595};
    drawer.flags = SCENE_ACTIVE;
    s.parts = {
        Room(),
        cup,
        box,
        ring,
        Object(SCENE_EXTRA, OBJECT_OLD_MAP, "map", 424, 148, 84, 20, 0.1f),
        Object(SCENE_HIDDEN, OBJECT_BRASS_KEY, "key", 326, 630, 54, -30, 0.1f),
        Object(SCENE_HIDDEN, OBJECT_POCKET_WATCH, "watch", 916, 302, 50, 15, 0.1f),
        Object(SCENE_HIDDEN, OBJECT_CANDLE, "candle", 958, 148, 54, 0, 0.1f),
        Object(SCENE_HIDDEN, OBJECT_QUILL, "quill", 536, 262, 58, 45, 0.1f),
        Object(SCENE_HIDDEN, OBJECT_MAGNIFIER, "lens", 716, 646, 54, -10, 0.1f),
        Object(SCENE_BONUS, OBJECT_SILVER_SPOON, "spoon", 520, 480, 48, 30, 0.1f),
        // The candle's flame goes with it.
        Object(SCENE_HIDDEN, OBJECT_CANDLE, "flame", 958, 113, 32, 0),
        Object(SCENE_GHOST, SCENE_NO_ID, "wisp", 185, 120, 56, 0),
        plant,
        lever,
        drawer,
        Arrow(0, 940, 680),
        Object(SCENE_HIDDEN, OBJECT_HAMMER, "hammer", 432, 248, 64, -20, 0.1f),
        Object(SCENE_HIDDEN, OBJECT_SCREWDRIVER, "screwdriver", 772, 298, 60, 70, 0.1f),
        Object(SCENE_HIDDEN, OBJECT_COGWHEEL, "cogwheel", 214, 698, 54, 0, 0.1f),
        Object(SCENE_HIDDEN, OBJECT_SCISSORS, "scissors", 290, 478, 52, 120, 0.1f),
        Object(SCENE_HIDDEN, OBJECT_SPOOL, "spool", 852, 152, 50, 0, 0.1f),
        Object(SCENE_HIDDEN, OBJECT_PAINTBRUSH, "paintbrush", 244, 276, 58, -60, 0.1f),
        Object(SCENE_HIDDEN, OBJECT_WRENCH, "wrench", 958, 596, 58, 30, 0.1f),
        // Clutter in front, partly over the objects.
        Clutter("toolbox", 780, 458, 84, 0, 0.9f),
        Clutter("ruler", 652, 200, 90, 30),
        Clutter("saw", 556, 150, 96, -10),
        Clutter("magnet", 846, 304, 44, -15),
        Clutter("paint", 204, 476, 56, 0),
        Clutter("wood", 112, 620, 110, 10, 0.8f),
        Clutter("oil", 880, 640, 64, 0, 0.8f),
        Clutter("ladder", 40, 420, 160, 0, 0.8f),
        Clutter("hook", 364, 472, 60, 10),
        Clutter("axe", 560, 652, 56, 0, 0.7f),
    };
    const uint32_t n = static_cast<uint32_t>(s.parts.size());
    SceneLevelInput& level = s.level;
    level.arrowLinks = {{16, 1}};
    level.heads.resize(4);
    for (LevelParamHeadInput& head : level.heads)
        head.arrowSounds = {SCENE_HINT_SOUND};
    level.heads[1].ghostsAfterDone = 1;
    // The lever is a trigger: found without an entry in the band, and without a sparkle.
    // The found objects stay away in the params that follow the search (a restart brings hidden
    // objects back).
    for (uint32_t p : {1u, 2u, WORKSHOP_PANEL_FULL_PARAM})
        StartAway(&level.heads[p], 0, PartsOfKind(s, SCENE_HIDDEN));

    SceneParamInput search = SearchParam(n);
    search.firstKind = 0;
    search.steps[0].nextKind = 1;
    search.steps[1].nextKind = 2;
    search.steps[1].ghosts = 1;
    search.steps[2].nextKind = 3;
    search.steps[3].nextKind = 7;
    search.exitState = 7;
    // The objects on the list are searched for, unmarked; only the wisp sparkles, while the hidden
    // objects' step lets it be caught.
    search.blink[12] = 1;
    // The candle's flame is found with the candle, and a click on the flame finds the candle: a hidden
    // object on no list (its links record is unlisted), so that a restart brings it back with the candle.
    search.links.assign(n, {});
    search.links[7] = {11};
    search.links[11] = {7};
    search.linksUnlisted.assign(n, 0);
    search.linksUnlisted[11] = 1;
    search.noBurst.assign(n, 0);
    search.noBurst[11] = 1;
    // The lever is findable without an entry from every start of the search: a restart of the level
    // clears the part's own flag.
    search.unlist = {Target(0, WORKSHOP_LEVER_PART)};
    search.dependents.assign(n, {});
    search.dependents[5] = {15};
    search.dependents[9] = {15};
    SetQuizz(&search, 12, {13, 14, 15}, 0, 1, -1, 2);
    // The lever's pull ends the search with a word before the quiz.
    search.doneMessage = {WORKSHOP_LEVER_PULLED_TEXT, 0, 0, 0};

    // The lever moves once the panel is full; the panel goes away while the riddle is asked and comes
    // back once it is answered, the right answer putting the wristwatch in its place.
    level.heads[0].startDeactivate = {Target(0, WORKSHOP_LEVER_PART)};
    search.steps[3].disableTooltip = {0};
    level.heads[1].startEnableTooltip = {0};
    SceneOutcomeInput& right = search.answers[0].right;
    right.actions[0] = {0u << 16 | WORKSHOP_WATCH_PART};
    right.actions[2] = {PanelTarget(PANEL_WATCH_PLACE_PART)};

    SceneParamInput done = SearchParam(n);
    done.firstKind = 6;
    done.blink[12] = 1;
    SceneParamInput again = search;
    again.firstKind = 7;
    // A timed restart puts the panel back as it was when the param started: the full panel's param
    // fills it again (and brings it back if the time ran out during the riddle).
    SceneParamInput kept = search;
    kept.firstKind = 3;
    // Started again with the panel full, the lever is a bonus object on the band beside the spoon.
    kept.unlist = {};
    LevelParamHeadInput& full = level.heads[WORKSHOP_PANEL_FULL_PARAM];
    StartAway(&full, 0, PartsOfKind(s, SCENE_COLLECTION));
    for (uint32_t i = 0; i < PANEL_ITEMS; ++i)
    {
        full.startShow.push_back(PanelTarget(PANEL_FIRST_ITEM_PART + i));
        full.startActivate.push_back(PanelTarget(PANEL_FIRST_ITEM_PART + i));
    }
    full.startShow.push_back(PanelTarget(PANEL_WATCH_PLACE_PART));
    full.startHide.push_back(PanelTarget(PANEL_LOCK_PART));
    full.startDeactivate.push_back(PanelTarget(PANEL_WATCH_PART));
    full.startActivate.push_back(Target(0, WORKSHOP_LEVER_PART));
    full.startEnableTooltip = {0};
    full.startMessage = {WORKSHOP_PANEL_KEPT_TEXT, 1, 0, 0};
    level.params = {search, done, again, kept};
    return s;
}

// Level 1, the library: a random choice of ten of fourteen extra objects, then in param 1 the two
// objects that tooltip 1 takes (parts 1 and 2; together they show part 3) and the done state with arrows
// back to level 0 and on to level 2. Tooltip 1 is put away while the search runs and comes out, its two
// places shown, as param 1 starts; it goes away again once both objects are in place. Left by an arrow,
// the finished library turns to param 2: the done state without the panel. The library is seen whole:
// its view does not zoom, so its bonus stars come inside the playfield beside the menu bar and above the
// band.
SampleScene Library()
{
    SampleScene s;
    // Clear of tooltip 1's panel, which opens over the left of the room when the cup is picked.
    SamplePart cup = Object(SCENE_COLLECTION, OBJECT_TEACUP, "cup", 580, 448, 40, 25);
    SamplePart box = Object(SCENE_COLLECTION, OBJECT_MUSIC_BOX, "box", 458, 450, 44, -15);
    cup.tooltip = box.tooltip = 2;
    SamplePart drawer{SCENE_DECOR, SCENE_NO_ID, "drawer", 0, 470, 500, 570, 560};
    drawer.flags = SCENE_ACTIVE;
    s.parts = {
        Room(),
        cup,
        box,
        drawer,
        Object(SCENE_EXTRA, OBJECT_SILVER_SPOON, "spoon", 120, 282, 34, 30, 0.4f),
        Object(SCENE_EXTRA, OBJECT_INK_POT, "ink", 300, 412, 36, 0, 0.35f),
        Object(SCENE_EXTRA, OBJECT_COMPASS, "compass", 720, 148, 38, -20, 0.3f),
        Object(SCENE_EXTRA, OBJECT_HOURGLASS, "glass", 940, 408, 40, 10, 0.3f),
        Object(SCENE_EXTRA, OBJECT_LANTERN, "lantern", 800, 522, 44, 0, 0.3f),
        Arrow(180, 4, 680),
        Arrow(0, 940, 680),
        Object(SCENE_EXTRA, OBJECT_OPEN_BOOK, "book", 204, 148, 46, 10, 0.45f),
        Object(SCENE_EXTRA, OBJECT_SCROLL, "scroll", 862, 278, 44, -30, 0.35f),
        Object(SCENE_EXTRA, OBJECT_SPECTACLES, "spectacles", 300, 640, 40, 15, 0.4f),
        // Upright and large enough to be told from the books behind it.
        Object(SCENE_EXTRA, OBJECT_BOOKMARK, "bookmark", 702, 400, 56, 10, 0.2f),
        Object(SCENE_EXTRA, OBJECT_PENCIL, "pencil", 94, 518, 44, 45, 0.35f),
        Object(SCENE_EXTRA, OBJECT_LETTER, "letter", 768, 646, 46, -15, 0.4f),
        Object(SCENE_EXTRA, OBJECT_PAPER_CLIP, "clip", 620, 604, 26, 30, 0.3f),
        Object(SCENE_EXTRA, OBJECT_GLOBE, "globe", 330, 138, 44, 0, 0.3f),
        Object(SCENE_EXTRA, OBJECT_VIOLIN, "violin", 960, 230, 56, -20, 0.35f),
        Clutter("books", 560, 650, 84, 0, 0.8f),
        Clutter("chair", 884, 560, 150, 0, 0.8f),
        Clutter("newspaper", 180, 628, 90, 10, 0.8f),
        Clutter("potted", 392, 516, 90, 0, 0.8f),
        Clutter("bear", 240, 262, 56, -10, 0.9f),
        Clutter("dice", 700, 700, 40, 20, 0.8f),
        // Furniture in front of some objects, and clutter of their colours beside others.
        Cover("books", 242, 144, 62, 0, 0, 0.9f),
        Cover("books", 128, 530, 58, 0, 1, 0.9f),
        Cover("newspaper", 804, 664, 62, -10, 2, 0.9f),
        Clutter("frame", 762, 140, 50, 0, 0.9f),
        Clutter("dice", 652, 616, 30, 10, 0.8f),
    };
    const uint32_t n = static_cast<uint32_t>(s.parts.size());
    SceneLevelInput& level = s.level;
    level.arrowLinks = {{9, 0}, {10, 2}};
    level.heads.resize(3);
    for (LevelParamHeadInput& head : level.heads)
    {
        head.arrowSounds = {SCENE_HINT_SOUND, SCENE_HINT_SOUND};
        head.zoomLocked = 1;
    }
    const std::vector<uint32_t> taken = {Target(1, 1), Target(1, 2)};
    // The panel's two places, parts 2 and 3 of tooltip 1.
    const std::vector<uint32_t> places = {TooltipTarget(1, 2), TooltipTarget(1, 3)};
    LevelParamHeadInput& search = level.heads[0];
    search.startDisableTooltip = {1};
    search.startDeactivate = taken;
    LevelParamHeadInput& give = level.heads[1];
    give.startEnableTooltip = {1};
    give.startShow = places;
    give.startActivate = taken;
    // Left by an arrow, the library turns to param 2 (the param in the low byte, the level above it).
    give.resetSetParam = {2 | 1 << 8};
    // Extra objects, which a restart of the level leaves found: those left off the list stay in the room
    // once the search is over.
    SceneParamInput first = SearchParam(n);
    first.firstKind = 0;
    first.listLimit = 10;
    first.steps[0].randomSubset = 1;
    first.steps[0].nextParam = 1;
    SceneParamInput second = SearchParam(n);
    second.firstKind = 2;
    second.steps[2].disableTooltip = {1};
    SceneParamInput finished = SearchParam(n);
    finished.firstKind = 6;
    level.params = {first, second, finished};
    return s;
}

// Level 2, the winter garden: an opening sway, an extra object, then the hidden objects named by their
// list (the band shows their pictures), then a quiz of four answers in two columns (param 1) and one of
// two answers in one column (param 3) whose right answer leads on to level 3. A wrong first answer shows
// the old map again for a second look (param 2).
SampleScene WinterGarden()
{
    SampleScene s;
    s.parts = {
        Room(),
        Object(SCENE_EXTRA, OBJECT_OLD_MAP, "map", 650, 700, 56, -25, 0.35f),
        Object(SCENE_HIDDEN, OBJECT_COMPASS, "compass", 330, 610, 36, 10, 0.35f),
        Object(SCENE_HIDDEN, OBJECT_HOURGLASS, "glass", 842, 492, 40, -15, 0.45f),
        Object(SCENE_HIDDEN, OBJECT_CANDLE, "candle", 560, 484, 36, 20, 0.3f),
        Arrow(180, 4, 680),
        Object(SCENE_HIDDEN, OBJECT_MUSHROOM, "mushroom", 150, 644, 36, 0, 0.3f),
        Object(SCENE_HIDDEN, OBJECT_BUTTERFLY, "butterfly", 300, 300, 40, 20, 0.4f),
        Object(SCENE_HIDDEN, OBJECT_SNAIL, "snail", 430, 540, 32, 0, 0.4f),
        Object(SCENE_HIDDEN, OBJECT_LADYBIRD, "ladybird", 880, 432, 26, 30, 0.3f),
        Object(SCENE_HIDDEN, OBJECT_GLOVES, "gloves", 962, 670, 44, -20, 0.35f),
        Object(SCENE_HIDDEN, OBJECT_SCARF, "scarf", 104, 462, 50, 15, 0.4f),
        Object(SCENE_HIDDEN, OBJECT_CHESTNUT, "chestnut", 744, 650, 34, 0, 0.35f),
        Object(SCENE_HIDDEN, OBJECT_TULIP, "tulip", 262, 520, 44, -10, 0.35f),
        Object(SCENE_HIDDEN, OBJECT_BIRD, "bird", 515, 252, 40, 0, 0.3f),
        Object(SCENE_HIDDEN, OBJECT_BUCKET, "bucket", 180, 720, 44, 10, 0.35f),
        Clutter("snowman", 940, 610, 100, 0, 0.9f),
        Clutter("rock", 458, 552, 52, 0, 0.8f),
        Clutter("leaves", 708, 676, 60, 20, 0.9f),
        Clutter("herb", 300, 680, 70, 0, 0.9f),
        Clutter("cactus", 640, 610, 60, 0, 0.9f),
        Clutter("tree", 712, 430, 100, 0, 0.9f),
        // Furniture in front of some objects, and clutter of their colours beside others.
        Cover("herb", 296, 534, 56, 0, 0, 0.9f),
        Cover("leaves", 770, 656, 56, -20, 1, 0.9f),
        Cover("rock", 172, 656, 56, 0, 2, 0.8f),
        Clutter("herb", 232, 540, 48, 20, 0.9f),
        // A second chestnut under the tree: the band shows one picture for both, counted.
        Object(SCENE_HIDDEN, OBJECT_CHESTNUT, "chestnut", 430, 700, 32, 40, 0.35f),
    };
    const uint32_t n = static_cast<uint32_t>(s.parts.size());
    SceneLevelInput& level = s.level;
    level.arrowLinks = {{5, 1}};
    SceneParamInput first = SearchParam(n);
    first.firstKind = 0;
    first.steps[0].nextKind = 1;
    first.steps[1].nextParam = 1;
    // The hidden objects' step names its list: the band shows their pictures.
    first.steps[1].list = PartsOfKind(s, SCENE_HIDDEN);
    // The compass question leads to the fountain's; a wrong answer brings the old map back (shown and
    // active again) for a second look before the question is asked again.
    SceneParamInput quiz = SearchParam(n);
    quiz.firstKind = 7;
    SetQuizz(&quiz, 23, {24, 25, 26, 27}, 0, 3, -1, 2);
    const uint32_t map = Target(2, 1);
    // The outcome's show (1) and activate (4) actions.
    for (SceneAnswerInput& answer : quiz.answers)
    {
        answer.wrong.actions[1] = {map};
        answer.wrong.actions[4] = {map};
    }
    SceneParamInput lookAgain = SearchParam(n);
    lookAgain.firstKind = 0;
    lookAgain.steps[0].nextParam = 1;
    // The fountain's question, two answers in one column; the right one leads on to level 3.
    SceneParamInput fountain = SearchParam(n);
    fountain.firstKind = 7;
    SetQuizz(&fountain, GARDEN_FOUNTAIN_QUESTION,
             {GARDEN_FOUNTAIN_QUESTION + 1, GARDEN_FOUNTAIN_QUESTION + 2}, 0, -1, 3, 3);
    level.heads.resize(4);
    for (LevelParamHeadInput& head : level.heads)
        head.arrowSounds = {SCENE_HINT_SOUND};
    // Found objects stay away behind the questions and during the second look.
    for (uint32_t p : {1u, 2u, 3u})
        StartAway(&level.heads[p], 2, PartsOfKind(s, SCENE_HIDDEN));
    level.params = {first, quiz, lookAgain, fountain};
    // The garden opens with a sway of the view the first time.
    level.tail.swayIntro = 1;
    return s;
}
