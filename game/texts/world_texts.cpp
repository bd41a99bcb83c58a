// The world's texts: the switch of the game's language, the credits text and the legal text's lines, and
// their drawing on the credits and legal pages.
#include "core/format_string.h"
#include "core/log.h"
#include "core/param.h"
#include "core/text.h"
#include "engine3d/vector.h"
#include "game/levels/labels.h"
#include "game/menus/more_games_page.h"
#include "game/texts/game_text_charset.h"
#include "game/texts/game_texts.h"
#include "game/widgets/popup_text.h"
#include "game/widgets/screen_layered_menu.h"
#include "game/widgets/toolbar.h"
#include "game/world/hidden_objects_world.h"
#include "game/world/input_targets.h"
#include "game/world/world_helpers.h"
#include "present/strings_manager.h"
#include "present/zelph_font_charset.h"

#include <cmath>
#include <new>
#include <vector>

namespace
{
constexpr uint32_t WORLD_EVENT_TITLE = 21;
// These two are character codes, not symbols; they go through SymbolOf before they are compared
// with text from a file.
constexpr uint32_t SYMBOL_LEGAL_MARK = 64;
constexpr uint32_t SYMBOL_LINE_BREAK = 124;
constexpr uint32_t EXTRA_CREDITS_NAME_SIZE = 32;
constexpr uint32_t WHITE = 0xFFFFFFFFu;

// The symbol of the character code: the code itself with plain tables.
WCHAR SymbolOf(const CStringsManager* strings, uint32_t code)
{
    // Both the declared count and the real size of the table are checked, so a code outside either
    // one stands for itself instead of reading past the end.
    if (strings == nullptr || code >= strings->m_nSymbolCount || code >= strings->m_aSymbols.size())
        return static_cast<WCHAR>(code);
    return strings->m_aSymbols[code];
}

// The encoding part of a string file's name: charset fonts read symbol tables.
const WCHAR* EncodingSuffix(uint32_t fontType)
{
    return fontType == FONT_TYPE_CHARSET ? u".utf8.indexed.ucs2.raw" : u".utf8.ucs2.raw";
}

// "strings/" and "_strings.<code><part><suffix>"; false for a language past the table.
bool StringFilePath(uint32_t fontType, uint32_t language, const WCHAR* part, WCHAR* out)
{
    // Besides guarding the table here, this test lets LoadCredits index LanguageTable with the
    // same language once the call has succeeded.
    if (language >= LANGUAGE_COUNT)
        return false;
    WCHAR name[MAX_PATH];
    FormatStringN(name, MAX_PATH, u"_strings.%s%s%s", LanguageTable[language].m_szCode, part,
                  EncodingSuffix(fontType));
    FormatStringN(out, MAX_PATH, u"%s%s", STRINGS_FOLDER, name);
    return true;
}

// A width for the wrapper: at least one unit.
uint16_t WrapWidth(int32_t width)
{
    // Without the clamp a negative width would turn into a huge one: -5 would become 65531 and the
    // text would hardly wrap.
    return static_cast<uint16_t>(width < 1 ? 1 : width > 0xFFFF ? 0xFFFF : width);
}
} // namespace

const WCHAR* CHiddenObjectsWorld::GameString(int32_t id) const
{
    // A negative id must be caught before the cast below, which would make it a very large index.
    if (m_pStringsManager == nullptr || id < 0)
        return MISSING_STRING;
    return m_pStringsManager->GetEntry(static_cast<uint32_t>(id));
}

// Switches the language in a fixed order: strings first, then the font pages that can show them,
// then whatever displays text. A failure in the first two steps returns before any display is
// refreshed.
ResultCode CHiddenObjectsWorld::LoadGameStrings(uint32_t language)
{
    CStringsManager* strings = m_pStringsManager;
    if (strings == nullptr || Failed(strings->OnRawLanguage(m_nFontType, STRINGS_FOLDER, language, 0)))
        return RESULT_FAIL;
    // Read back from the manager instead of using the argument, so the pages and the emblem follow
    // the language the manager really holds.
    const uint32_t current = strings->m_nLanguage;
    if (m_nFontType == FONT_TYPE_CHARSET &&
        Failed(LoadCharsetPages(m_nStorageFlags, m_pFont,
                                current < LANGUAGE_COUNT ? LanguageTable[current].m_nScriptBits : 0,
                                m_pPrivate)))
        return RESULT_FAIL;
    // With no language chosen there is nothing to show anew, so the refresh is skipped and the
    // call still succeeds.
    if (current == LANGUAGE_NONE)
        return RESULT_OK;

    // Whatever shows text takes the new language.
    if (m_pfnEventCallback != nullptr)
        m_pfnEventCallback(WORLD_EVENT_TITLE, reinterpret_cast<intptr_t>(m_pPrivate->m_hWnd));
    ReloadEditionEmblem(current);
    if (m_pMenuDialog != nullptr)
        m_pMenuDialog->RefreshPage();
    // The cast skips a missing toolbar as well as one of another type.
    if (auto* toolbar = dynamic_cast<CToolbar*>(m_pToolbar))
        toolbar->RefreshItemTexts();
    // The title scenes reload their localised pictures.
    for (CScreenLayeredMenu* screen : {m_pIntroScreen, m_pOutroScreen})
        if (screen != nullptr && screen->m_bVisible)
        {
            screen->Hide();
            screen->Show();
        }
    // So do the speakers' labels.
    if (m_pLabels != nullptr && m_pLabels->m_bVisible)
    {
        m_pLabels->Hide();
        m_pLabels->Show();
    }
    const HiddenObjectsGameData* data = GameData();
    // Only developer mode also reloads open popups and the more-games page on a language change.
    if (data != nullptr && data->m_bDeveloper)
    {
        for (CProfileMessageBox* box : {m_pPopupObjective, m_pPopupWaiting, m_pPopupIngame, m_pPopupTuto})
            if (auto* popup = dynamic_cast<CPopupText*>(box))
                popup->ReloadText(nullptr);
        // The more-games page's description, while the page is open (the page is the state the language
        // change returns to).
        if (m_pMoreGames != nullptr)
            m_pMoreGames->ResetText();
    }
    return RESULT_OK;
}

// The out buffer must hold GAME_TEXT_SIZE characters. It is emptied before the file is opened, so
// a missing file leaves an empty text, not an old one.
ResultCode CHiddenObjectsWorld::OnWhoisTextEx(const WCHAR* path, WCHAR* out)
{
    const WCHAR* logPath = m_pPrivate->m_szLogPath;
    out[0] = 0;
    CStreamHolder stream(OpenFile(path, 1));
    if (stream.Get() == nullptr)
    {
        Log(logPath, 0, u"# CHiddenObjectsWorld::OnWhoisTextEx failed! \"%s\" is missing !!!\n", path);
        return RESULT_FAIL;
    }
    const WholeTextResult read =
        ReadWholeText(stream.Get(), SymbolOf(m_pStringsManager, SYMBOL_LINE_BREAK), out, GAME_TEXT_SIZE);
    if (read == WHOLE_TEXT_TOO_BIG)
        Log(logPath, 0, u"# CHiddenObjectsWorld::OnWhoisTextEx failed! \"%s\" is too big !!!\n", path);
    // A malformed or short file fails without a log line; only a missing or too large one is
    // logged.
    return read == WHOLE_TEXT_READ ? RESULT_OK : RESULT_FAIL;
}

// Joins the main credits, the optional extra credits and three closing lines in a work buffer,
// then wraps the result into m_pCreditsText. When the main file does not load, the function
// returns before touching the earlier text, its size or the scroll position.
ResultCode CHiddenObjectsWorld::LoadCredits(uint32_t language)
{
    CWorldPrivate* p = m_pPrivate;
    const HiddenObjectsGameData* data = GameData();
    WCHAR path[MAX_PATH];
    std::vector<WCHAR> text(GAME_TEXT_SIZE, 0);
    if (!StringFilePath(m_nFontType, language, u".credits_main", path) ||
        Failed(OnWhoisTextEx(path, text.data())))
        return RESULT_FAIL;

    // The platform's extra credits, when the settings name a file that loads.
    const PlatformRow* platform = PlatformRowOf(m_nPlatform);
    WCHAR key[64];
    FormatStringN(key, 64, u"EXTRA_CREDITS_NAME_%s", platform != nullptr ? platform->m_szCode : u"");
    WCHAR extraName[EXTRA_CREDITS_NAME_SIZE];
    extraName[0] = 0;
    // Without settings, or without this key in them, extraName stays empty and the extra file is
    // not looked for.
    if (p->m_pParamPath != nullptr)
        p->m_pParamPath->GetString(u"LOGOS_CREDITS", key, u"", extraName, EXTRA_CREDITS_NAME_SIZE);
    if (extraName[0] != 0)
    {
        WCHAR name[MAX_PATH];
        FormatStringN(name, MAX_PATH, u"_strings.%s.%s%s", LanguageTable[language].m_szCode, extraName,
                      EncodingSuffix(m_nFontType));
        FormatStringN(path, MAX_PATH, u"%s%s", STRINGS_FOLDER, name);
        std::vector<WCHAR> extra(GAME_TEXT_SIZE, 0);
        // The extra text is optional: if it fails to load, the main credits go on without it.
        if (!Failed(OnWhoisTextEx(path, extra.data())))
            StringAppendW(text.data(), GAME_TEXT_SIZE, extra.data());
    }

    // The closing lines: the title, the first commons string and the game's name.
    const CStringsManager* strings = m_pStringsManager;
    const WCHAR* closing[3] = {MISSING_GAME_STRING, MISSING_COMMONS_STRING, MISSING_GAME_STRING};
    if (strings != nullptr)
    {
        closing[0] = strings->GetGameString(1);
        closing[1] = strings->GetCommonsString(0);
        closing[2] = strings->GetGameString(0);
    }
    for (const WCHAR* line : closing)
    {
        StringAppendW(text.data(), GAME_TEXT_SIZE, line);
        StringAppendW(text.data(), GAME_TEXT_SIZE, u"\n");
    }
    // A full buffer is taken as a sign of cutting, so a text of exactly GAME_TEXT_SIZE - 1
    // characters is logged too. The text is still used.
    if (StringLengthW(text.data()) + 1 >= GAME_TEXT_SIZE)
        Log(p->m_szLogPath, 0, u"# CHiddenObjectsWorld::LoadCredits: the credits text was cut\n");

    // Allocated once and reused by later loads, until ReleaseCreditsText frees it.
    if (m_pCreditsText == nullptr)
        m_pCreditsText = new (std::nothrow) WCHAR[GAME_TEXT_SIZE]();
    if (m_pCreditsText == nullptr)
        return RESULT_FAIL;
    const TextStyle& legal = data->m_LegalsTextStyle;
    if (m_pFont == nullptr)
        StringCopyW(m_pCreditsText, GAME_TEXT_SIZE, text.data());
    else
        m_pFont->WrapText(legal.m_fWidth, legal.m_fHeight, text.data(), m_pCreditsText, GAME_TEXT_SIZE,
                          WrapWidth(static_cast<int32_t>(p->m_nVirtualWidth) - data->m_nPopupTextBorder),
                          strings != nullptr ? strings->GetBreakChar() : u' ',
                          strings != nullptr ? strings->m_szNoEndChars : nullptr,
                          strings != nullptr ? strings->m_szNoStartChars : nullptr, 0);

    C3DVector3 size = {0.0f, 0.0f, 0.0f};
    if (m_pFont != nullptr)
        m_pFont->MeasureText(&size, m_pCreditsText, m_GameTextStyle.m_fWidth, m_GameTextStyle.m_fHeight);
    // These members are shared with Load_Legals, so they describe whichever of the two texts was
    // loaded last.
    m_vTextSize[0] = size.x;
    m_vTextSize[1] = size.y;
    m_vTextSize[2] = size.z;
    // The text enters from the bottom.
    m_fTextScroll = static_cast<float>(p->m_nVirtualHeight);
    m_bTextFirstPass = 1;
    return RESULT_OK;
}

// The old lines are released first, so a failure leaves the list empty or holding only the lines
// added so far. Those stay owned by the list until ReleaseTextLines runs again.
ResultCode CHiddenObjectsWorld::Load_Legals(uint32_t language)
{
    CWorldPrivate* p = m_pPrivate;
    const HiddenObjectsGameData* data = GameData();
    ReleaseTextLines();
    WCHAR path[MAX_PATH];
    if (!StringFilePath(m_nFontType, language, u".copyrights", path))
        return RESULT_FAIL;
    CStreamHolder stream(OpenFile(path, 1));
    if (stream.Get() == nullptr)
    {
        Log(p->m_szLogPath, 0, u"# CHiddenObjectsWorld::Load_Legals failed! \"%s\" is missing !!!\n", path);
        return RESULT_FAIL;
    }
    std::vector<std::u16string> strings;
    if (Failed(ReadTextStrings(stream.Get(), &strings)))
        return RESULT_FAIL;

    const CStringsManager* manager = m_pStringsManager;
    // The mark and the line break are looked up as symbols because, with a charset font, the file
    // itself holds symbols and not character codes.
    const WCHAR mark = SymbolOf(manager, SYMBOL_LEGAL_MARK);
    const WCHAR lineBreak = SymbolOf(manager, SYMBOL_LINE_BREAK);
    const int32_t width = static_cast<int32_t>(p->m_nVirtualWidth);
    // A tenth of the width is taken off for the left margin at which RenderTextLines draws. With
    // width 1024 and a border of 20 this gives 1024 - 102 - 20 = 902.
    const uint16_t wrapWidth = WrapWidth(width - width / 10 - data->m_nPopupTextBorder);
    const TextStyle& legal = data->m_LegalsTextStyle;
    m_vTextSize[0] = m_vTextSize[1] = m_vTextSize[2] = 0.0f;
    for (const std::u16string& string : strings)
    {
        auto* line = new (std::nothrow) TextLine();
        if (line == nullptr)
            return RESULT_FAIL;
        PrepareTextLine(string, mark, lineBreak, line);
        C3DVector3 size = {0.0f, 0.0f, 0.0f};
        // Without a font the text is kept unwrapped and its size stays zero; RenderTextLines draws
        // nothing in that case.
        if (m_pFont == nullptr)
            StringCopyW(line->m_szText, GAME_TEXT_SIZE, line->m_szLink);
        else
        {
            m_pFont->WrapText(legal.m_fWidth, legal.m_fHeight, line->m_szLink, line->m_szText, GAME_TEXT_SIZE,
                              wrapWidth, manager != nullptr ? manager->GetBreakChar() : u' ',
                              manager != nullptr ? manager->m_szNoEndChars : nullptr,
                              manager != nullptr ? manager->m_szNoStartChars : nullptr, 0);
            m_pFont->MeasureText(&size, line->m_szText, legal.m_fWidth, legal.m_fHeight);
        }
        // Cleared only now, because the wrap or copy above reads its input from m_szLink.
        if (!line->m_bMarked)
            line->m_szLink[0] = 0;
        line->m_vSize[0] = size.x;
        line->m_vSize[1] = size.y;
        line->m_vSize[2] = size.z;
        // The block is as wide as its widest line and as high as all lines together: lines of 300
        // by 20 and 200 by 40 give 300 by 60.
        m_vTextSize[0] = std::fmax(m_vTextSize[0], size.x);
        m_vTextSize[1] += size.y;
        if (Failed(m_listTextLines.AddTail(line)))
        {
            // The list did not take the line, so it still belongs to this function and must be
            // freed here.
            delete line;
            return RESULT_FAIL;
        }
    }
    // The text starts at the top.
    m_fTextScroll = 0.0f;
    m_bTextFirstPass = 1;
    return RESULT_OK;
}

ResultCode CHiddenObjectsWorld::LoadPageText(bool credits)
{
    const uint32_t current = m_pStringsManager != nullptr ? m_pStringsManager->m_nLanguage : 0;
    // Language 0 is the fallback when the current one has no usable file or lies past the table.
    // If the current language is 0 already, a failed load is simply tried twice.
    for (uint32_t language : {current, 0u})
        if (!Failed(credits ? LoadCredits(language) : Load_Legals(language)))
            return RESULT_OK;
    return RESULT_FAIL;
}

void CHiddenObjectsWorld::ReleaseTextLines()
{
    // The list holds untyped pointers, so each item is cast back before it is deleted. Its node is
    // removed afterwards, and that call supplies the next item.
    for (void* item = m_listTextLines.GetFirst(); item != nullptr; item = m_listTextLines.RemoveCurrent(true))
        delete static_cast<TextLine*>(item);
}

void CHiddenObjectsWorld::ReleaseCreditsText()
{
    delete[] m_pCreditsText;
    // The null pointer tells RenderCreditsText to draw nothing and LoadCredits to allocate again.
    m_pCreditsText = nullptr;
}

// Draws the credits as an endless loop by adding a second copy above or below the main one. It
// reads the scroll position but does not move it.
void CHiddenObjectsWorld::RenderCreditsText()
{
    const CWorldPrivate* p = m_pPrivate;
    if (m_pFont == nullptr || m_pCreditsText == nullptr)
        return;
    const TextStyle& legal = GameData()->m_LegalsTextStyle;
    const float height = static_cast<float>(p->m_nVirtualHeight);
    const float x = 0.15f * static_cast<float>(p->m_nVirtualWidth);
    // The distance between two copies is the text plus half a screen of gap: with height 600 and a
    // text of 1000 it is 1300. At scroll -800 the text ends at 200 and the next copy starts at
    // 500.
    const float wrap = height / 2.0f + m_vTextSize[1];
    const auto draw = [&](float y)
    {
        const C3DVector3 position = {x, y, 0.0f};
        C3DVector3 out = {};
        m_pFont->DrawText(&out, m_pCreditsText, &position, 0, legal.m_nColor, legal.m_fWidth, legal.m_fHeight,
                          nullptr, nullptr, 0);
    };
    draw(m_fTextScroll);
    const bool bottomInside = m_fTextScroll + m_vTextSize[1] < height;
    // The copy above matters when the text is scrolled back down. It is held off on the first
    // pass, as it would otherwise show at once: at the starting scroll of 600 it would lie from
    // -700 to 300, although the text should enter an empty screen.
    if (m_fTextScroll > 0.0f && !m_bTextFirstPass)
        draw(m_fTextScroll - wrap);
    if (bottomInside)
        draw(m_fTextScroll + wrap);
    // The first pass ends once the top has left the screen or the end of the text has come into
    // view. It is tested after drawing, so the change takes effect from the next frame.
    if (m_fTextScroll < 0.0f || bottomInside)
        m_bTextFirstPass = 0;
}

// Draws the legal lines below one another from m_fTextScroll and opens the web page of a marked
// line that is clicked.
void CHiddenObjectsWorld::RenderTextLines()
{
    CWorldPrivate* p = m_pPrivate;
    const HiddenObjectsGameData* data = GameData();
    if (m_pFont == nullptr)
        return;
    const TextStyle& legal = data->m_LegalsTextStyle;
    const float height = static_cast<float>(p->m_nVirtualHeight);
    const float pointer[2] = {p->m_fMouseX, p->m_fMouseY};
    const bool clicked = p->m_abMouseReleased[0] != 0;
    float y = m_fTextScroll;
    for (void* item = m_listTextLines.GetFirst(); item != nullptr; item = m_listTextLines.GetNext())
    {
        const auto* line = static_cast<const TextLine*>(item);
        const float top = y;
        // The position moves on before the visibility test, so lines that are not drawn still take
        // up their height. A line with top -50 and height 40 ends at -10 and is skipped.
        y += line->m_vSize[1];
        if (y <= 0.0f || top >= height)
            continue;
        const C3DVector3 position = {0.1f * static_cast<float>(p->m_nVirtualWidth), top, 0.0f};
        C3DVector3 out = {};
        // Only marked lines get the pointer position, and DrawText's answer in out.z is used below
        // to tell whether the pointer is on the link.
        m_pFont->DrawText(&out, line->m_szText, &position, 0, line->m_bMarked ? data->m_nLinkColor : WHITE,
                          legal.m_fWidth, legal.m_fHeight, line->m_bMarked ? pointer : nullptr, nullptr, 0);
        if (line->m_bMarked && out.z != 0.0f && clicked && data->m_bWebLinks)
        {
            // The address is shown in symbols with a charset font.
            WCHAR address[GAME_TEXT_SIZE];
            // The remapping below changes the text in place, so it works on a copy; m_szLink must
            // keep its symbols for the next click.
            StringCopyW(address, GAME_TEXT_SIZE, line->m_szLink);
            if (auto* charset = dynamic_cast<CZelphFontCharset*>(m_pFont);
                charset != nullptr && m_nFontType == FONT_TYPE_CHARSET)
                charset->RemapText(address);
            RequestWebPage(address);
            // One click opens at most one page. The lines after this one are not drawn in this
            // call.
            return;
        }
    }
}
