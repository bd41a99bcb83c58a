/*
 * Sets up a world on a recording screen with hand-made font measures, then lets a test write one
 * frame's input straight into the world's private state. That input stays until NextFrame clears
 * it.
 */
#include "tests/game/menus/menu_world.h"

#include "core/program_key.h"
#include "core/world_input.h"
#include "core/world_private.h"
#include "tests/game/recording_screen.h"

CMenuWorld::CMenuWorld() : m_pEngine(nullptr)
{
    m_pEngine = AttachRecordingScreen(this);

    m_pFont = new CZelphFont(m_pPrivate);
    m_pFont->Load(FONT_LOAD_SCREEN, FONT_DEFAULT_MAX_QUADS);
    *m_pFont->m_pMetrics = FontMetrics{10, {0, 0, 0}, 100.0f, 64.0f};
    const GlyphRect unit{0.0f, 0.0f, 0.1f, 0.5f};
    for (char16_t c = u'0'; c <= u'z'; ++c)
        m_pFont->SetGlyphRect(c, unit);
    m_pFont->SetGlyphRect(u' ', unit);
    // 'W' lies inside the '0' to 'z' range, so its double width must be set after the loop; the
    // space, 0x20, lies outside it and needs its own call.
    m_pFont->SetGlyphRect(u'W', GlyphRect{0.0f, 0.0f, 0.2f, 0.5f});
    m_MenuTextStyle = TextStyle{10.0f, 10.0f, 0xFFFFFFFF};
    m_GameTextStyle = TextStyle{10.0f, 10.0f, 0xFFFFFFFF};
}

CMenuWorld::~CMenuWorld()
{
    // The font goes while the screen is still attached, and m_pFont is already null when Unload
    // runs.
    m_pFont->Release();
    delete m_pFont;
    m_pFont = nullptr;
    DetachRecordingScreen(this, m_pEngine);
    Unload();
}

void CMenuWorld::Type(char16_t c)
{
    TypeCharacter(m_pPrivate, c);
}

void CMenuWorld::Click(float pressX, float pressY, float releaseX, float releaseY)
{
    m_pPrivate->m_fPressX = pressX;
    m_pPrivate->m_fPressY = pressY;
    m_pPrivate->m_fMouseX = releaseX;
    m_pPrivate->m_fMouseY = releaseY;
    m_pPrivate->m_abMouseReleased[0] = 1;
}

void CMenuWorld::PressKey(uint32_t index)
{
    m_pPrivate->m_abKeyPressed[index] = 1;
}

bool CMenuWorld::OpenArchive(const std::vector<PakInput>& entries, CParam* settings)
{
    m_dir.Write("main.pak", BuildPak(entries, PROGRAM_KEY));
    if (Failed(SetParameters(nullptr, settings, nullptr, m_dir.WideFile("main.pak").c_str(), 0,
                             FindPackerEntry, nullptr)))
        return false;
    SetStorage(0x2422, u"Kiv Adventure", u"Vantermoorlock", u"Data\\", 0);
    return true;
}
