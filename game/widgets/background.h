#pragma once
// Everything that covers the whole screen or stands alone on it while no scene is shown: the start-up
// logos and splash screens, the dialogs' background picture, the black veil of fades, the click-abuse
// flash, a level's extra background and the two loading pictures.
#include "game/world/input_targets.h"
#include "platform/win32/win32_types.h"
#include "present/world_component.h"

#include <cstdint>

class C3DObject;
class C3DTexture;

constexpr uint32_t BACKGROUND_LOGO_COUNT = 4;
// Characters of a logo key, terminator included.
constexpr uint32_t BACKGROUND_LOGO_KEY_SIZE = 32;
// m_nLogoShown while no logo is up.
constexpr uint32_t BACKGROUND_NO_LOGO = 4;

// Subsets of the full-screen quad.
enum BackgroundPart : uint32_t
{
    BACKGROUND_PART_LOGO = 0,
    BACKGROUND_PART_DIALOG = 1,
    BACKGROUND_PART_EXTRA = 2,
    BACKGROUND_PART_VEIL = 3,
    BACKGROUND_PART_COUNT = 4
};

// Subsets of the loading quad.
enum LoadingPicture : uint32_t
{
    LOADING_PICTURE_SMALL = 0,
    LOADING_PICTURE_BIG = 1,
    LOADING_PICTURE_COUNT = 2
};

class CBackground : public CWorldComponent, public CBackgroundInput
{
public:
    explicit CBackground(CWorldPrivate* privateBlock);
    ~CBackground() override = default;

    using CWorldComponent::Render;

    // The world's four intro logo keys (not copied); without them every key is empty.
    void SetLogoKeys(const WCHAR (*keys)[BACKGROUND_LOGO_KEY_SIZE]) { m_pLogoKeys = keys; }

    // The quads, pictures and logo checks; the first logo is put up. RESULT_FAIL when any step fails.
    ResultCode Load() override;
    // Gives both quads and the three textures back; 0.
    ResultCode Release() override;

    // Whether logo `logo` can be shown (its key's file exists) and, for a splash number, whether its
    // splash screen exists; RESULT_FAIL for a key whose file exists in neither form.
    ResultCode PrepareLogo(uint32_t logo, uint32_t splash, uint8_t* splashFound);
    // Loads the picture of the logo (or of its splash screen) and makes it the logo up; RESULT_FAIL for
    // an empty key without a splash, for the logo already up (nothing reloaded) and for a failed load.
    ResultCode ShowLogo(uint32_t logo, uint32_t splash);
    // 1 once the logo has been up its time (the timer then restarts), else 0.
    uint32_t UpdateLogoTimer();
    // The same without the restart: the last logo's time runs on until the state changes.
    uint32_t IsLogoTimeOver();
    // The next timer test ends the logo; RESULT_FAIL (the press stays unhandled).
    ResultCode SkipLogo() override;
    // Gives the logo picture back once the logos are over.
    void ReleaseLogo();
    // Mirrors each loading picture left to right at random, where allowed.
    void RandomizeLoading();
    // A level's extra background from the archive; a name already loaded loads nothing. On failure the
    // previous picture stays.
    ResultCode Load_ExtraBackground(const WCHAR* name);

    ResultCode RenderLogo();
    void RenderAbuse();
    void RenderFade(uint8_t alpha);
    void RenderLoading();
    void Render(bool small, bool big, bool veil, bool extra);

    float m_fLogoTimer;
    C3DObject* m_pBackgroundQuad;
    C3DObject* m_pLoadingQuad;
    uint8_t m_bRandomSmall;
    uint8_t m_bRandomBig;
    uint32_t m_nAbuseColor;
    C3DTexture* m_pBackgroundTexture;
    C3DTexture* m_pExtraTexture;
    uint32_t m_nLogoShown;
    C3DTexture* m_pLogoTexture;
    float m_fLogoFrames;
    uint8_t m_abSplash[2];
    // Name of the extra picture loaded, empty while none is.
    WCHAR m_szExtraName[MAX_PATH];

private:
    // The file of logo `logo`'s key in the current language's form when it exists in the source, else its
    // plain form; false for an empty key or a name that exists in neither form.
    bool FindLogoFile(uint32_t logo, WCHAR* out) const;
    bool FindSplashFile(uint32_t splash, WCHAR* out) const;
    // The localised form of the name when it exists in the source, else the plain name if it exists.
    bool FindFile(uint8_t source, const WCHAR* name, WCHAR* out) const;
    const WCHAR* LogoKey(uint32_t logo) const;
    void DrawPart(BackgroundPart part, uint32_t color);
    // Part 0 shows the part of a padded picture that its file name gives.
    void FitLogoPicture(const WCHAR* name);

    const WCHAR (*m_pLogoKeys)[BACKGROUND_LOGO_KEY_SIZE];
};

// The shown size "<w>x<h>" that ends a picture's file name before its extension ("menubar.60x768.png",
// "splashscreen_1_1024x768.jpg"); false (both -1) when the name holds none.
bool ParseShownSize(const WCHAR* name, int32_t* width, int32_t* height);
