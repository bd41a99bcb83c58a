/*
 * Draws the full-screen pictures and the loading pictures from two quad objects, one subset for
 * each picture. Load builds the quads and textures, checks the logo files and puts up the first
 * logo, so the logo keys have to be set before it. After that ShowLogo decodes each logo into the
 * same texture, and the timer methods count its time in frames. Every logo file name passes
 * through FindFile, which tries the localised form before the plain one. The drawing methods
 * choose a subset and, on the full-screen quad, set the colour of the whole object just before the
 * draw.
 */
#include "game/widgets/background.h"

#include "core/file_presence.h"
#include "core/format_string.h"
#include "core/log.h"
#include "core/managed_world.h"
#include "core/param.h"
#include "core/random.h"
#include "core/text.h"
#include "core/world_private.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "game/widgets/quad_object.h"
#include "present/auto_load.h"
#include "present/language_table.h"
#include "present/strings_manager.h"

namespace
{
constexpr uint32_t kBackgroundFormat =
    OBJECT_FORMAT_DYNAMIC | OBJECT_FORMAT_INDEX16 | OBJECT_FORMAT_COLOR_TEX;
constexpr uint32_t kBackgroundRenderFlags = RENDER_OBJECT_COLOR | RENDER_TEXTURE_STAGE0 |
                                            RENDER_STATES_PER_DRAW | RENDER_COLOR_MATERIAL |
                                            RENDER_ALPHA_BLEND | RENDER_LIGHTS;
constexpr uint32_t kLoadingFormat = OBJECT_FORMAT_INDEX16 | OBJECT_FORMAT_COLOR_TEX;
constexpr uint32_t kLoadingRenderFlags = RENDER_TEXTURE_STAGE0 | RENDER_STATES_PER_DRAW |
                                         RENDER_COLOR_MATERIAL | RENDER_ALPHA_BLEND | RENDER_LIGHTS;
constexpr uint32_t kTextureFlags = 1;
constexpr uint32_t kPictureFormat = 0x52;
constexpr uint32_t kLogoFormat = 0x64;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kPlatformWin32 = 0;
constexpr uint32_t kPlatformMacOS = 1;
constexpr uint32_t kSplashCount = 2;

// The mask keeps a setting inside its own channel when Load shifts it into place: 256 becomes 0
// and -1 becomes 255. Without a settings object the fallback counts.
uint32_t ColorByte(const CParam* game, const WCHAR* key, int32_t fallback)
{
    return static_cast<uint32_t>(game != nullptr ? game->GetInt(u"ABUSE", key, fallback) : fallback) & 0xFF;
}

// The fallback is 1 for sizes and positions alike, so a picture without settings is a square one
// unit wide around (1, 1), from 0.5 to 1.5.
float LoadingValue(const CParam* game, const WCHAR* key)
{
    return game != nullptr ? game->GetFloat(u"LOADING", key, 1.0f) : 1.0f;
}

CManagedWorld* World(const CWorldPrivate* p)
{
    return p != nullptr ? static_cast<CManagedWorld*>(p->m_pWorld) : nullptr;
}

// The world's source of named pictures.
uint8_t PictureSource(const CWorldPrivate* p)
{
    const CManagedWorld* world = World(p);
    return static_cast<uint8_t>(world != nullptr ? world->GetTextureSource() : STORAGE_ARCHIVE);
}

uint32_t CurrentLanguage(const CWorldPrivate* p)
{
    const CManagedWorld* world = World(p);
    // LANGUAGE_COUNT stands in when there is no strings manager to ask; if no localised name comes
    // of it, FindFile goes on to the plain name.
    return world != nullptr && world->m_pStringsManager != nullptr ? world->m_pStringsManager->m_nLanguage
                                                                   : LANGUAGE_COUNT;
}

// A square of that side centred on (x, y).
void WriteSquare(C3DObject* object, uint32_t subset, float side, float x, float y)
{
    // Each subset owns four vertices in a row, so subset 1 starts at vertex 4. RandomizeLoading
    // relies on the same layout.
    WriteQuadSubset(object, subset, 4 * subset, x - side / 2.0f, y - side / 2.0f, x + side / 2.0f,
                    y + side / 2.0f, kWhite, QUAD_UV_PLAIN);
}

// A number of decimal digits ending at end (exclusive), read backwards from there; -1 without digits.
int32_t DigitsBefore(const WCHAR* begin, const WCHAR*& end)
{
    int32_t value = 0;
    int32_t scale = 1;
    const WCHAR* p = end;
    // "1024" is summed as 4, 20, 0 and 1000. The scale limit stops after six digits, so the value
    // cannot overflow; a seventh digit stays in front of end, where the caller finds it instead of
    // a separator and refuses the name.
    while (p > begin && p[-1] >= u'0' && p[-1] <= u'9' && scale <= 100000)
    {
        --p;
        value += (p[0] - u'0') * scale;
        scale *= 10;
    }
    // No digit was read, and end stays where it was.
    if (p == end)
        return -1;
    end = p;
    return value;
}
} // namespace

// Reads the name from its end. In "splashscreen_1_1024x768.jpg" it finds the last dot, takes 768
// backwards from there, steps over the 'x', takes 1024 and then requires the '_' in front of it.
// The outputs are written only once both numbers have passed, so a half-read size never gets out.
bool ParseShownSize(const WCHAR* name, int32_t* width, int32_t* height)
{
    *width = -1;
    *height = -1;
    const WCHAR* file = GetFileName(name);
    if (file == nullptr)
        return false;
    const WCHAR* end = file + StringLengthW(file);
    const WCHAR* dot = end;
    // dot ends up one past the last '.', or at the start of the name when there is no '.' at all,
    // which the next test refuses.
    while (dot > file && dot[-1] != u'.')
        --dot;
    if (dot == file)
        return false;
    // The size stands between the last dot and the one (or the '_') before it.
    const WCHAR* cursor = dot - 1;
    const int32_t h = DigitsBefore(file, cursor);
    // This refuses missing digits (-1) and a height of 0 alike. The test for the start of the name
    // has to come before cursor[-1], which would otherwise read in front of the buffer.
    if (h <= 0 || cursor == file || (cursor[-1] != u'x' && cursor[-1] != u'X'))
        return false;
    --cursor;
    const int32_t w = DigitsBefore(file, cursor);
    // A separator is required before the width, so a bare "60x768.png" does not count as a sized
    // name.
    if (w <= 0 || cursor == file || (cursor[-1] != u'.' && cursor[-1] != u'_'))
        return false;
    *width = w;
    *height = h;
    return true;
}

// BACKGROUND_NO_LOGO is no valid logo index, so the first ShowLogo is not mistaken for a repeat of
// the logo already up. The splash flags start at 0 because PrepareLogo only ever sets them.
CBackground::CBackground(CWorldPrivate* privateBlock)
    : CWorldComponent(privateBlock), m_fLogoTimer(0.0f), m_pBackgroundQuad(nullptr), m_pLoadingQuad(nullptr),
      m_bRandomSmall(1), m_bRandomBig(1), m_nAbuseColor(0), m_pBackgroundTexture(nullptr),
      m_pExtraTexture(nullptr), m_nLogoShown(BACKGROUND_NO_LOGO), m_pLogoTexture(nullptr),
      m_fLogoFrames(0.0f), m_abSplash(), m_szExtraName(), m_pLogoKeys(nullptr)
{
}

// The steps run in a fixed order: geometry, textures, logo checks, first logo. A failing step
// returns at once and leaves what was made so far in the members, where Release finds it.
ResultCode CBackground::Load()
{
    C3DEngine* engine = WorldEngine(m_pPrivate);
    // A quad that already exists means Load has run, and a second run would overwrite pointers
    // that are still owned.
    if (engine == nullptr || m_pBackgroundQuad != nullptr)
        return RESULT_FAIL;
    const CParam* game = m_pPrivate->m_pParamPath;
    // Packed as alpha, red, green, blue from the top byte down; the defaults give 0xFFFF0000, an
    // opaque red.
    m_nAbuseColor = ColorByte(game, u"ABUSE_COLOR_A", 255) << 24 |
                    ColorByte(game, u"ABUSE_COLOR_R", 255) << 16 | ColorByte(game, u"ABUSE_COLOR_G", 0) << 8 |
                    ColorByte(game, u"ABUSE_COLOR_B", 0);

    const float w = m_pPrivate->m_nVirtualWidth;
    const float h = m_pPrivate->m_nVirtualHeight;
    m_pBackgroundQuad = engine->CreateObject(kBackgroundFormat, kBackgroundRenderFlags);
    if (m_pBackgroundQuad == nullptr ||
        Failed(m_pBackgroundQuad->Create(BACKGROUND_PART_COUNT, 4 * BACKGROUND_PART_COUNT,
                                         4 * BACKGROUND_PART_COUNT)) ||
        Failed(m_pBackgroundQuad->Lock()))
        return RESULT_FAIL;
    // All four parts get the same rectangle around the origin, which SetPosition then moves to the
    // middle. For 1024x768 the corners are at 512 and 384 to either side, and after the move the
    // quad covers 0 to 1024 and 0 to 768.
    for (uint32_t part = 0; part < BACKGROUND_PART_COUNT; ++part)
        WriteQuadSubset(m_pBackgroundQuad, part, 4 * part, -w / 2.0f, -h / 2.0f, w / 2.0f, h / 2.0f, kWhite,
                        QUAD_UV_PLAIN);
    m_pBackgroundQuad->Unlock(0);
    const float centre[3] = {w / 2.0f, h / 2.0f, 0.0f};
    m_pBackgroundQuad->SetPosition(centre);

    m_bRandomSmall = game != nullptr ? game->GetBool(u"LOADING", u"LOADING_SMALL_ENABLE_RANDOM", 1) : 1;
    m_bRandomBig = game != nullptr ? game->GetBool(u"LOADING", u"LOADING_BIG_ENABLE_RANDOM", 1) : 1;

    m_pLoadingQuad = engine->CreateObject(kLoadingFormat, kLoadingRenderFlags);
    if (m_pLoadingQuad == nullptr ||
        Failed(m_pLoadingQuad->Create(LOADING_PICTURE_COUNT, 4 * LOADING_PICTURE_COUNT,
                                      4 * LOADING_PICTURE_COUNT)) ||
        Failed(m_pLoadingQuad->Lock()))
        return RESULT_FAIL;
    // These squares are written in screen coordinates straight away, as this object is not moved
    // afterwards like the full-screen one.
    WriteSquare(m_pLoadingQuad, LOADING_PICTURE_SMALL, LoadingValue(game, u"LOADING_SMALL_SIZE"),
                LoadingValue(game, u"LOADING_SMALL_POS_X"), LoadingValue(game, u"LOADING_SMALL_POS_Y"));
    WriteSquare(m_pLoadingQuad, LOADING_PICTURE_BIG, LoadingValue(game, u"LOADING_BIG_SIZE"),
                LoadingValue(game, u"LOADING_BIG_POS_X"), LoadingValue(game, u"LOADING_BIG_POS_Y"));
    m_pLoadingQuad->Unlock(0);

    if (Failed(AutoLoad3DObjectOneTextureFromParam(
            STORAGE_ARCHIVE, m_pLoadingQuad, kTextureFlags, kPictureFormat, LOADING_PICTURE_SMALL, 0,
            u"LOADING", u"LOADING_SMALL_TEXTURE_FILE_NAME", u"loading_lower_right.png", game, m_pPrivate)) ||
        Failed(AutoLoad3DObjectOneTextureFromParam(
            STORAGE_ARCHIVE, m_pLoadingQuad, kTextureFlags, kPictureFormat, LOADING_PICTURE_BIG, 0,
            u"LOADING", u"LOADING_BIG_TEXTURE_FILE_NAME", u"loading_centered.png", game, m_pPrivate)))
        return RESULT_FAIL;

    m_pBackgroundTexture = engine->CreateTexture(kTextureFlags, kPictureFormat);
    if (m_pBackgroundTexture == nullptr ||
        Failed(AutoLoadTextureFromParam(STORAGE_ARCHIVE, m_pBackgroundTexture, u"LOADING",
                                        u"BACKGROUND_TEXTURE_FILE_NAME", u"dlg_background.png", game,
                                        m_pPrivate)))
        return RESULT_FAIL;
    // The dialog and veil parts share one picture; the colour set before the draw is what tells
    // them apart.
    m_pBackgroundQuad->SetTexture(m_pBackgroundTexture, BACKGROUND_PART_DIALOG, 0);
    m_pBackgroundQuad->SetTexture(m_pBackgroundTexture, BACKGROUND_PART_VEIL, 0);

    // This texture holds no picture yet. Render skips the extra part while m_szExtraName is empty,
    // so it is not drawn before Load_ExtraBackground has succeeded.
    m_pExtraTexture = engine->CreateTexture(kTextureFlags, kPictureFormat);
    if (m_pExtraTexture == nullptr)
        return RESULT_FAIL;
    m_pBackgroundQuad->SetTexture(m_pExtraTexture, BACKGROUND_PART_EXTRA, 0);

    m_pLogoTexture = engine->CreateTexture(kTextureFlags, kLogoFormat);
    if (m_pLogoTexture == nullptr)
        return RESULT_FAIL;
    const float seconds =
        game != nullptr ? game->GetFloat(u"LOGOS_INTRO", u"LOGOS_SECONDS_SHOWED", 3.0f) : 3.0f;
    // The time is kept in thirtieths of a second, the unit in which m_dTimerFactor is added up: 3
    // seconds become 90.
    m_fLogoFrames = seconds * 30.0f;
    m_pBackgroundQuad->SetTexture(m_pLogoTexture, BACKGROUND_PART_LOGO, 0);

    // Only the first two logos have a splash screen that can replace them. A key whose file cannot
    // be found fails the whole load here, before any logo is shown.
    if (Failed(PrepareLogo(0, 1, &m_abSplash[0])) || Failed(PrepareLogo(1, 2, &m_abSplash[1])) ||
        Failed(PrepareLogo(2, 0, nullptr)) || Failed(PrepareLogo(3, 0, nullptr)))
        return RESULT_FAIL;
    // Without splash screens the first logo with a key goes up: if key 0 is empty and key 1 is
    // set, logo 1 is shown. When all four are empty, Load still succeeds with no logo up.
    if (m_abSplash[0] == 0 && m_abSplash[1] == 0)
    {
        for (uint32_t logo = 0; logo < BACKGROUND_LOGO_COUNT; ++logo)
            if (LogoKey(logo)[0] != 0)
                return ShowLogo(logo, 0);
        return RESULT_OK;
    }
    // Splash 1 takes the place of logo 0 and splash 2 that of logo 1, so if only the second splash
    // exists, the logos begin at index 1.
    return m_abSplash[0] != 0 ? ShowLogo(0, 1) : ShowLogo(1, 2);
}

ResultCode CBackground::Release()
{
    ReleaseQuadObject(m_pPrivate, &m_pBackgroundQuad);
    ReleaseQuadObject(m_pPrivate, &m_pLoadingQuad);
    C3DEngine* engine = WorldEngine(m_pPrivate);
    // The quads go first, since their subsets refer to these textures. Each pointer is cleared
    // even without an engine, so a second call finds nothing to release.
    for (C3DTexture** texture : {&m_pBackgroundTexture, &m_pExtraTexture, &m_pLogoTexture})
    {
        if (*texture != nullptr && engine != nullptr)
            engine->ReleaseTexture(*texture, 1);
        *texture = nullptr;
    }
    // With the name left in place, Load_ExtraBackground would take the picture just released for
    // one still loaded.
    m_szExtraName[0] = 0;
    return RESULT_OK;
}

// The result is never null, so callers can test its first character straight away; an index out of
// range gives an empty key.
const WCHAR* CBackground::LogoKey(uint32_t logo) const
{
    return m_pLogoKeys != nullptr && logo < BACKGROUND_LOGO_COUNT ? m_pLogoKeys[logo] : u"";
}

// out needs room for MAX_PATH characters and is written only when a file was found.
bool CBackground::FindFile(uint8_t source, const WCHAR* name, WCHAR* out) const
{
    WCHAR localized[MAX_PATH];
    if (!Failed(AutoLoadLocalizedFileName(name, CurrentLanguage(m_pPrivate), localized)) &&
        !Failed(AutoLoadFileExists(source, localized, m_pPrivate)))
    {
        StringCopyW(out, MAX_PATH, localized);
        return true;
    }
    if (Failed(AutoLoadFileExists(source, name, m_pPrivate)))
        return false;
    StringCopyW(out, MAX_PATH, name);
    return true;
}

bool CBackground::FindLogoFile(uint32_t logo, WCHAR* out) const
{
    const WCHAR* key = LogoKey(logo);
    if (key[0] == 0)
        return false;
    // The prefix has 13 characters and a key at most 31, so with the terminator 45 of the 48 are
    // used.
    WCHAR setting[BACKGROUND_LOGO_KEY_SIZE + 16];
    FormatStringN(setting, BACKGROUND_LOGO_KEY_SIZE + 16, u"LOGO_TEXTURE_%s", key);
    WCHAR name[MAX_PATH] = {};
    const CParam* game = m_pPrivate->m_pParamPath;
    if (game != nullptr)
        game->GetString(u"LOGOS_INTRO", setting, u"", name, MAX_PATH);
    // The name stays empty without settings or without an entry for the key, and no file is
    // searched for then.
    return name[0] != 0 && FindFile(PictureSource(m_pPrivate), name, out);
}

// The name contains the virtual screen size, so a splash screen is found only if a file was made
// for exactly that size. The search goes to the disk, whatever source the world uses for its
// pictures.
bool CBackground::FindSplashFile(uint32_t splash, WCHAR* out) const
{
    WCHAR name[MAX_PATH];
    FormatStringN(name, MAX_PATH, u"splashscreen_%d_%dx%d.jpg", splash, m_pPrivate->m_nVirtualWidth,
                  m_pPrivate->m_nVirtualHeight);
    return FindFile(STORAGE_DISK, name, out);
}

// An empty key passes, as that slot is simply unused. A missing splash screen is no failure
// either: the flag is just not set, so the caller has to clear it beforehand.
ResultCode CBackground::PrepareLogo(uint32_t logo, uint32_t splash, uint8_t* splashFound)
{
    WCHAR file[MAX_PATH];
    if (LogoKey(logo)[0] != 0 && !FindLogoFile(logo, file))
        return RESULT_FAIL;
    const CManagedWorld* world = World(m_pPrivate);
    const uint32_t platform = world != nullptr ? world->m_nPlatform : PLATFORM_NONE;
    if (splash != 0 && splash <= kSplashCount && splashFound != nullptr &&
        (platform == kPlatformWin32 || platform == kPlatformMacOS) && FindSplashFile(splash, file))
        *splashFound = 1;
    return RESULT_OK;
}

ResultCode CBackground::ShowLogo(uint32_t logo, uint32_t splash)
{
    // After ReleaseLogo there is no texture to load into, so every later call ends here.
    if ((LogoKey(logo)[0] == 0 && splash == 0) || logo == m_nLogoShown || m_pLogoTexture == nullptr)
        return RESULT_FAIL;
    WCHAR file[MAX_PATH];
    ResultCode result = RESULT_FAIL;
    if (splash == 0)
    {
        if (FindLogoFile(logo, file))
            result = AutoLoadTexture(PictureSource(m_pPrivate), m_pLogoTexture, file, m_pPrivate);
    }
    else if (FindSplashFile(splash, file))
        result = AutoLoadTexture(STORAGE_DISK, m_pLogoTexture, file, m_pPrivate);
    // The logo counts as the one up even if its picture failed to load, so asking for it again
    // returns RESULT_FAIL without a second attempt.
    m_nLogoShown = logo;
    // file is filled only on the paths that can succeed, so it must not be read after a failure.
    if (!Failed(result))
        FitLogoPicture(file);
    return result;
}

void CBackground::FitLogoPicture(const WCHAR* name)
{
    float u = 1.0f;
    float v = 1.0f;
    int32_t width = 0;
    int32_t height = 0;
    const uint16_t textureWidth = m_pLogoTexture->GetWidth();
    const uint16_t textureHeight = m_pLogoTexture->GetHeight();
    // A shown size of 1024x768 in a 1024x1024 texture gives u = 1 and v = 0.75. A size larger than
    // the texture is ignored and the whole picture shown. Parsed sizes are above 0, so a texture
    // side of 0 fails the test and is never divided by.
    if (ParseShownSize(name, &width, &height) && width <= textureWidth && height <= textureHeight)
    {
        u = static_cast<float>(width) / textureWidth;
        v = static_cast<float>(height) / textureHeight;
    }
    if (m_pBackgroundQuad == nullptr || Failed(m_pBackgroundQuad->Lock()))
        return;
    const QuadUV uv = {{{0.0f, 0.0f}, {u, 0.0f}, {0.0f, v}, {u, v}}};
    // Written for names without a size too; otherwise the cut of the previous logo would stay on
    // the quad.
    SetQuadUV(m_pBackgroundQuad, 4 * BACKGROUND_PART_LOGO, uv);
    m_pBackgroundQuad->Unlock(0);
}

uint32_t CBackground::UpdateLogoTimer()
{
    m_fLogoTimer = static_cast<float>(m_fLogoTimer + m_pPrivate->m_dTimerFactor);
    // The comparison is strict: with a limit of 90 and a factor of 1, the 91st call is the first
    // to return 1.
    if (m_fLogoTimer > m_fLogoFrames)
    {
        m_fLogoTimer = 0.0f;
        return 1;
    }
    return 0;
}

// Advances the same timer as UpdateLogoTimer, so only one of the two may be called per frame or
// the time runs twice as fast. Once it returns 1 it keeps doing so until the timer is set back.
uint32_t CBackground::IsLogoTimeOver()
{
    m_fLogoTimer = static_cast<float>(m_fLogoTimer + m_pPrivate->m_dTimerFactor);
    return m_fLogoTimer > m_fLogoFrames ? 1 : 0;
}

ResultCode CBackground::SkipLogo()
{
    // At exactly the limit the time is not over yet; the factor added by the next timer call
    // carries it past.
    m_fLogoTimer = m_fLogoFrames;
    return RESULT_FAIL;
}

void CBackground::ReleaseLogo()
{
    C3DEngine* engine = WorldEngine(m_pPrivate);
    if (m_pLogoTexture != nullptr && engine != nullptr)
    {
        // The quad lets go of the texture before the engine takes it back, so a later draw cannot
        // reach a released picture.
        if (m_pBackgroundQuad != nullptr)
            m_pBackgroundQuad->SetTexture(nullptr, BACKGROUND_PART_LOGO, 0);
        engine->ReleaseTexture(m_pLogoTexture, 1);
    }
    m_pLogoTexture = nullptr;
}

void CBackground::RandomizeLoading()
{
    if (m_pLoadingQuad == nullptr || Failed(m_pLoadingQuad->Lock()))
        return;
    // The order has to match the LoadingPicture values, as the loop uses them as the index.
    const bool random[LOADING_PICTURE_COUNT] = {m_bRandomSmall != 0, m_bRandomBig != 0};
    for (uint32_t picture = 0; picture < LOADING_PICTURE_COUNT; ++picture)
    {
        if (!random[picture])
            continue;
        // The top bit of the random number decides between the two forms. A picture that may not
        // be mirrored keeps its coordinates and uses up no random number.
        const bool mirrored = Random(m_pPrivate) >> 31 != 0;
        SetQuadUV(m_pLoadingQuad, 4 * picture, mirrored ? QUAD_UV_MIRRORED : QUAD_UV_PLAIN);
    }
    m_pLoadingQuad->Unlock(0);
}

ResultCode CBackground::Load_ExtraBackground(const WCHAR* name)
{
    C3DEngine* engine = WorldEngine(m_pPrivate);
    if (name == nullptr || engine == nullptr || m_pBackgroundQuad == nullptr)
        return RESULT_FAIL;
    if (m_szExtraName[0] != 0 && SameTextW(m_szExtraName, name))
        return RESULT_OK;
    // The new picture is decoded into a texture of its own, so that a failure keeps the old one shown.
    C3DTexture* texture = engine->CreateTexture(kTextureFlags, kPictureFormat);
    if (texture == nullptr)
        return RESULT_FAIL;
    ResultCode result = RESULT_FAIL;
    PackerRecord* packer = &m_pPrivate->m_MainPacker;
    // With a pack file open and a finder set, only the pack is asked; a name missing there is not
    // looked up in the archive afterwards.
    if (packer->m_pFile != nullptr && m_pPrivate->m_pfnPackerFinder != nullptr)
    {
        // found is kept apart from the load result so that the error text can tell a missing file
        // from one that could not be read.
        const bool found = !Failed(m_pPrivate->m_pfnPackerFinder(name, packer));
        if (!found || Failed(texture->LoadFromPacker(packer)))
        {
            Log(m_pPrivate->m_szLogPath, 1, u"# CBackground::Load_ExtraBackground failed! (\"%s\")\n", name);
            FormatStringN(m_pPrivate->m_szLastError, MAX_PATH, FileFailureFormat(found), name);
        }
        else
            result = RESULT_OK;
    }
    else
        result = AutoLoadTexture(STORAGE_ARCHIVE, texture, name, m_pPrivate);
    if (Failed(result))
    {
        engine->ReleaseTexture(texture, 1);
        return RESULT_FAIL;
    }
    // The new texture is bound before the old one is released, so the subset never points at a
    // released picture. The name is stored last and thus always belongs to the picture shown.
    m_pBackgroundQuad->SetTexture(texture, BACKGROUND_PART_EXTRA, 0);
    if (m_pExtraTexture != nullptr)
        engine->ReleaseTexture(m_pExtraTexture, 1);
    m_pExtraTexture = texture;
    StringCopyW(m_szExtraName, MAX_PATH, name);
    return RESULT_OK;
}

// The colour belongs to the object and not to the subset, so each draw sets its own and does not
// inherit the one used before.
void CBackground::DrawPart(BackgroundPart part, uint32_t color)
{
    if (m_pBackgroundQuad == nullptr)
        return;
    m_pBackgroundQuad->SetColor(color);
    m_pBackgroundQuad->DrawSubset(part);
}

ResultCode CBackground::RenderLogo()
{
    DrawPart(BACKGROUND_PART_LOGO, kWhite);
    return RESULT_OK;
}

void CBackground::RenderAbuse()
{
    DrawPart(BACKGROUND_PART_DIALOG, m_nAbuseColor);
}

void CBackground::RenderFade(uint8_t alpha)
{
    if (m_pBackgroundQuad == nullptr)
        return;
    m_pBackgroundQuad->SetColor(kBlack);
    // kBlack brings its own full alpha, so the alpha of the fade has to be set after the colour.
    m_pBackgroundQuad->SetAlpha(alpha);
    m_pBackgroundQuad->DrawSubset(BACKGROUND_PART_VEIL);
}

void CBackground::RenderLoading()
{
    DrawPart(BACKGROUND_PART_VEIL, kBlack);
    if (m_pLoadingQuad != nullptr)
        m_pLoadingQuad->DrawSubset(LOADING_PICTURE_BIG);
}

// Draws from back to front: the veil goes over the extra background, and the loading pictures go
// over both, the big one last.
void CBackground::Render(bool small, bool big, bool veil, bool extra)
{
    if (extra && m_szExtraName[0] != 0)
        DrawPart(BACKGROUND_PART_EXTRA, kWhite);
    if (veil)
        DrawPart(BACKGROUND_PART_VEIL, kBlack);
    if (m_pLoadingQuad == nullptr)
        return;
    if (small)
        m_pLoadingQuad->DrawSubset(LOADING_PICTURE_SMALL);
    if (big)
        m_pLoadingQuad->DrawSubset(LOADING_PICTURE_BIG);
}
