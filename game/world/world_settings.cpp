// The game constants that the world reads at load time, with their normalisations.
#include "core/format_string.h"
#include "core/math3d.h"
#include "core/param.h"
#include "core/text.h"
#include "game/world/hidden_objects_world.h"
#include "game/world/world_helpers.h"

#include <cmath>

namespace
{
// Fills the shared game data and a few world fields from two settings readers, the game's own and
// an external one. The small getters supply a default when a reader is missing, and the Read
// methods clamp, truncate or convert the values to ticks of 1/30 s, so that other code can use
// them directly. ReadBackgroundSizes has to run before GetBackgroundScale and SetBackgroundMatrix,
// which use its sizes.
constexpr float TICKS_PER_SECOND = 30.0f;
// 60 seconds of 30 ticks.
constexpr float TICKS_PER_MINUTE = 1800.0f;
constexpr uint32_t WHITE = 0xFFFFFFFFu;
constexpr uint32_t LINK_ORANGE = 0xFFFF9600u;
constexpr uint8_t PARTICULE_INDEX_MAX = 4;

const WCHAR* const kDefaultFacebookUrl = u"https://social.example.com/first";
const WCHAR* const kDefaultTwitterUrl = u"https://social.example.com/second";

// Getters of a reader that may be missing: the default then.
float FloatOf(const CParam* reader, const WCHAR* section, const WCHAR* key, float value)
{
    return reader != nullptr ? reader->GetFloat(section, key, value) : value;
}

int32_t IntOf(const CParam* reader, const WCHAR* section, const WCHAR* key, int32_t value)
{
    return reader != nullptr ? reader->GetInt(section, key, value) : value;
}

// Gives exactly 0 or 1, and 0 when the reader is missing.
uint8_t BoolOf(const CParam* reader, const WCHAR* section, const WCHAR* key)
{
    return reader != nullptr && reader->GetBool(section, key, 0) ? 1 : 0;
}

// The buffer must hold MAX_PATH characters. It receives the default when the reader is missing or
// its read fails, so the caller need not check.
void StringOf(const CParam* reader, const WCHAR* section, const WCHAR* key, const WCHAR* value, WCHAR* out)
{
    if (reader == nullptr || Failed(reader->GetString(section, key, value, out, MAX_PATH)))
        StringCopyW(out, MAX_PATH, value);
}

// Whole seconds of a float setting.
float WholeSeconds(const CParam* reader, const WCHAR* section, const WCHAR* key, float value)
{
    // Cuts towards zero: 2.9 gives 2.
    return std::trunc(FloatOf(reader, section, key, value));
}

// Builds the two keys from the name: "TIMER" reads TIMER_FONT_SIZE_WIDTH and
// TIMER_FONT_SIZE_HEIGHT. The colour is not a setting but comes from the caller.
void ReadStyle(const CParam* reader, const WCHAR* name, uint32_t color, TextStyle* style)
{
    WCHAR key[64];
    FormatStringN(key, 64, u"%s_FONT_SIZE_WIDTH", name);
    style->m_fWidth = FloatOf(reader, u"MAIN_FONT", key, 30.0f);
    FormatStringN(key, 64, u"%s_FONT_SIZE_HEIGHT", name);
    style->m_fHeight = FloatOf(reader, u"MAIN_FONT", key, 30.0f);
    style->m_nColor = color;
}
} // namespace

// Looks up an intro logo's texture key for a platform. A value with a leading star is always
// given, without the star; a plain value is given only when the flag is 0. So "*abc" gives "abc"
// either way, while "abc" with the flag set gives an empty string.
void GetIntroLogoKey(uint32_t logo, uint32_t platform, const CParam* reader, WCHAR* out, uint32_t size,
                     uint8_t flag)
{
    const PlatformRow* row = PlatformRowOf(platform);
    WCHAR key[64];
    // Logos count from 1 in the settings: logo 0 reads LOGO_TEXTURE_001_ followed by the
    // platform's code, or by nothing when the platform has no row.
    FormatStringN(key, 64, u"LOGO_TEXTURE_%03d_%s", static_cast<int>(logo + 1),
                  row != nullptr ? row->m_szCode : u"");
    WCHAR value[LOGO_KEY_SIZE];
    // Made empty first, because without a reader nothing else fills it before the test for the
    // star.
    value[0] = 0;
    if (reader != nullptr)
        reader->GetString(u"LOGOS_INTRO", key, u"", value, LOGO_KEY_SIZE);
    out[0] = 0;
    if (value[0] == u'*')
        StringCopyW(out, size, value + 1);
    else if (!flag)
        StringCopyW(out, size, value);
}

// The sizes come from the settings, each 30 by default, and the colours are fixed here. The link
// colour is shared with the more-games style so that both look alike.
void CHiddenObjectsWorld::ReadTextStyles()
{
    const CParam* game = m_pPrivate->m_pParamPath;
    HiddenObjectsGameData* data = GameData();
    data->m_nPopupTextBorder =
        static_cast<uint16_t>(IntOf(game, u"MAIN_FONT", u"POPUP_TEXT_SIZE_BORDER", 100));
    ReadStyle(game, u"MENU", WHITE, &m_MenuTextStyle);
    ReadStyle(game, u"GAME", WHITE, &m_GameTextStyle);
    ReadStyle(game, u"TIMER", WHITE, &data->m_TimerTextStyle);
    ReadStyle(game, u"TOOLBAR", WHITE, &data->m_ToolbarTextStyle);
    ReadStyle(game, u"MOREGAMES", LINK_ORANGE, &data->m_MoreGamesTextStyle);
    ReadStyle(game, u"LEGALS", WHITE, &data->m_LegalsTextStyle);
    data->m_nLinkColor = LINK_ORANGE;
}

void CHiddenObjectsWorld::ReadBackgroundSizes()
{
    const CParam* game = m_pPrivate->m_pParamPath;
    HiddenObjectsGameData* data = GameData();
    data->m_fBackgroundObjectWidth = FloatOf(game, u"CAMERA", u"BACKGROUND_OBJECT_WIDTH", 1024.0f);
    data->m_fBackgroundObjectHeight = FloatOf(game, u"CAMERA", u"BACKGROUND_OBJECT_HEIGHT", 1024.0f);
    // The texture sizes are divisors in GetBackgroundScale and so must not be 0.
    data->m_fBackgroundTextureWidth = FloatOf(game, u"CAMERA", u"BACKGROUND_TEXTURE_WIDTH", 1024.0f);
    data->m_fBackgroundTextureHeight = FloatOf(game, u"CAMERA", u"BACKGROUND_TEXTURE_HEIGHT", 768.0f);
}

// Fills all the logo keys and returns the state to start with: the first logo that has a key, or
// the title's loading when none has one.
GameState CHiddenObjectsWorld::ReadLogoKeys()
{
    HiddenObjectsGameData* data = GameData();
    GameState first = GAME_STATE_TITLE_LOADING;
    // Counts down, so the lowest logo with a key is the last to set the result: with keys at 1 and
    // 3, first becomes logo 3's state and then logo 1's. The test comes before the decrement, so
    // the unsigned counter ends properly after 0.
    for (uint32_t logo = INTRO_LOGO_COUNT; logo-- > 0;)
    {
        GetIntroLogoKey(logo, m_nPlatform, m_pPrivate->m_pParamPath, data->m_aszLogoKeys[logo], LOGO_KEY_SIZE,
                        0);
        // Without the backgrounds' own choice the first logo with a key is shown first.
        if (data->m_aszLogoKeys[logo][0] != 0)
            first = LogoState(logo);
    }
    return first;
}

// Fails when the button's particule index is out of range. The values read before that stay set,
// and the time-attack values after it are not read.
ResultCode CHiddenObjectsWorld::ReadGameConstants()
{
    const CParam* game = m_pPrivate->m_pParamPath;
    const CParam* external = m_pParamExternal;
    HiddenObjectsGameData* data = GameData();

    data->m_bFacebook = BoolOf(external, u"FACEBOOK", u"ENABLE_FACEBOOK");
    StringOf(external, u"FACEBOOK", u"FACEBOOK_URL", kDefaultFacebookUrl, data->m_szFacebookUrl);
    data->m_bTwitter = BoolOf(external, u"TWITTER", u"ENABLE_TWITTER");
    StringOf(external, u"TWITTER", u"TWITTER_URL", kDefaultTwitterUrl, data->m_szTwitterUrl);

    m_fAutoCenterSpeed = FloatOf(game, u"CAMERA", u"AUTO_CENTER_SPEED", 0.005f);
    data->m_bLegals = BoolOf(game, u"LEGALS", u"ENABLE_LEGALS");
    // At least 1, whatever the setting says.
    data->m_fMaxZoomRatio = std::fmax(FloatOf(game, u"CAMERA", u"MAX_ZOOM_REF_RATIO", 1.0f), 1.0f);
    data->m_nQuizzQuestionBorder =
        static_cast<uint16_t>(FloatOf(game, u"QUIZZ", u"QUIZZ_QUESTION_TEXT_BORDER", 50.0f));
    data->m_nQuizzAnswersBorder =
        static_cast<uint16_t>(FloatOf(game, u"QUIZZ", u"QUIZZ_ANSWERS_TEXT_BORDER", 25.0f));
    data->m_fObjectsFadeOutSpeed = FloatOf(game, u"TOOLBAR", u"OBJECTS_FADE_OUT_SPEED", 0.05f);
    data->m_fStarsFadeInSpeed = FloatOf(game, u"STARS", u"STARS_FADE_IN_SPEED", 0.01f);
    // Only the low eight bits are kept: 300 would give 44.
    data->m_nSecondsPerStar =
        static_cast<uint32_t>(IntOf(game, u"STARS", u"ADD_SECONDS_PER_STAR_IN_TIMED_MODE", 5)) & 0xFF;

    data->m_fAbuseSeconds = WholeSeconds(game, u"ABUSE", u"ABUSE_SECONDS_SHOWED", 2.0f);
    data->m_fAbuseUnderSeconds = WholeSeconds(game, u"ABUSE", u"IS_ABUSING_UNDER_SECONDS", 2.0f);
    // The cast to eight bits comes before the lower limit, so 0 and 1 become 2, and so does 258.
    const uint8_t overClick = static_cast<uint8_t>(IntOf(game, u"ABUSE", u"ABUSE_OVER_CLICK", 2));
    data->m_nAbuseOverClick = overClick < 2 ? 2 : overClick;
    // The first miss starts a series.
    m_fAbuseTimer = data->m_fAbuseUnderSeconds * TICKS_PER_SECOND;

    // The minutes are cut to whole ones before the conversion: 1.5 gives 1800 ticks and 0.5 gives
    // 0.
    data->m_fSolveChargeTicks =
        std::trunc(FloatOf(game, u"MINI_GAMES", u"SOLVE_CHARGE_MINUTES", 1.0f)) * TICKS_PER_MINUTE;
    data->m_fSkipChargeTicks =
        std::trunc(FloatOf(game, u"MINI_GAMES", u"SKIP_CHARGE_MINUTES", 3.0f)) * TICKS_PER_MINUTE;
    const uint8_t particule =
        static_cast<uint8_t>(IntOf(game, u"MINI_GAMES", u"ON_BUTTON_PARTICULE_INDEX", 0));
    // The setting counts from 1 to 4 and is stored from 0 to 3. The default of 0 lies outside on
    // purpose of the test, so a missing setting or reader makes the whole read fail.
    if (particule < 1 || particule > PARTICULE_INDEX_MAX)
        return RESULT_FAIL;
    data->m_nButtonParticuleIndex = static_cast<uint8_t>(particule - 1);

    data->m_bTimedMode = BoolOf(external, u"TIME_ATTACK", u"ENABLE_TIME_ATTACK");
    const WCHAR* const secondsKeys[TIMED_OBJECT_KINDS] = {
        u"SECONDS_PER_EXTRA_OBJECT", u"SECONDS_PER_HIDDEN_OBJECT", u"SECONDS_PER_COLLECTION_OBJECT",
        u"SECONDS_PER_BONUS_OBJECT"};
    // The keys' order fixes which object kind each entry belongs to, so the list and the users of
    // the array must change together.
    for (uint32_t i = 0; i < TIMED_OBJECT_KINDS; ++i)
        data->m_anSecondsPerObject[i] = IntOf(external, u"TIME_ATTACK", secondsKeys[i], 10);
    return RESULT_OK;
}

// The larger ratio makes the background cover the whole virtual screen, running over on one axis.
// A 2048 by 768 screen with a 1024 by 768 texture has ratios 2 and 1; scale 2 fills the width and
// makes the picture 1536 high.
float CHiddenObjectsWorld::GetBackgroundScale() const
{
    const HiddenObjectsGameData* data = GameData();
    const CWorldPrivate* p = m_pPrivate;
    const float ratioX = static_cast<float>(p->m_nVirtualWidth) / data->m_fBackgroundTextureWidth;
    const float ratioY = static_cast<float>(p->m_nVirtualHeight) / data->m_fBackgroundTextureHeight;
    // Equal ratios take the height's.
    return ratioX > ratioY ? ratioX : ratioY;
}

void CHiddenObjectsWorld::SetBackgroundMatrix()
{
    HiddenObjectsGameData* data = GameData();
    C3DMath math;
    // Starting again from the identity keeps a repeated call from building on the earlier scale.
    math.MatrixIdentity(data->m_mBackground);
    math.MatrixScaleUniform(data->m_mBackground, GetBackgroundScale());
}
