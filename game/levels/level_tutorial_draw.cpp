// The drawing helpers of the kinds' tutorial pages: the star and the caption of the "tuto" pop-up's text,
// the pop-up's bubble and the page texts drawn by the kinds themselves.
#include "game/levels/level.h"

#include "core/world_private.h"
#include "game/widgets/draw_text_callback.h"
#include "game/widgets/popup_text.h"
#include "game/world/hidden_objects_world.h"
#include "present/strings_manager.h"

namespace
{
// The symbol at which the pop-ups cut their pages.
constexpr uint32_t kPageBreak = '#';
constexpr uint32_t kCaptionTextFlags = 4;

// The cast gives null for a pop-up of another type, so callers need only one test for no world, no
// pop-up or the wrong kind.
CPopupText* TutorialPopup(CHiddenObjectsWorld* world)
{
    return world != nullptr ? dynamic_cast<CPopupText*>(world->m_pPopupTuto) : nullptr;
}
} // namespace

// Returns a copy, empty when there is no pop-up or no text, so callers can cut it freely.
std::u16string CLevel::TutorialPopupText() const
{
    const CPopupText* popup = TutorialPopup(World());
    return popup != nullptr && popup->m_szText != nullptr ? std::u16string(popup->m_szText)
                                                          : std::u16string();
}

WCHAR CLevel::TutorialPageBreak() const
{
    const CHiddenObjectsWorld* world = World();
    const CStringsManager* strings = world != nullptr ? world->m_pStringsManager : nullptr;
    // '#' is index 35, so the table needs at least 36 symbols. Otherwise the character itself
    // serves as the break.
    if (strings == nullptr || kPageBreak >= strings->m_nSymbolCount ||
        kPageBreak >= strings->m_aSymbols.size())
        return static_cast<WCHAR>(kPageBreak);
    return strings->m_aSymbols[kPageBreak];
}

// Colour and scale come from the world's game text style, so the kinds' own texts look alike.
void CLevel::DrawTutorialText(const std::u16string& text, float x, float y, uint32_t flags) const
{
    CHiddenObjectsWorld* world = World();
    if (world == nullptr)
        return;
    const float scale[2] = {world->m_GameTextStyle.m_fWidth, world->m_GameTextStyle.m_fHeight};
    const float at[3] = {x, y, 0.0f};
    DrawTextCallback(at, world->m_GameTextStyle.m_nColor, scale, flags, text.c_str(),
                     static_cast<CWorld*>(world));
}

// The star is drawn even when the pop-up has no text. Of the text, only the part before the first
// page break and the part after the last one are drawn: "A#B#C" gives A and C.
void CLevel::DrawTutorialCaption()
{
    const float height = m_pPrivate->m_nVirtualHeight;
    DrawStarIcon(0.4f * height);
    const std::u16string text = TutorialPopupText();
    if (text.empty())
        return;
    const WCHAR pageBreak = TutorialPageBreak();
    // Without a break, find gives npos and substr takes the whole text; the test below then leaves
    // out the second part.
    DrawTutorialText(text.substr(0, text.find(pageBreak)), 0.15f * height, kCaptionTextFlags);
    const size_t last = text.rfind(pageBreak);
    if (last != std::u16string::npos)
        DrawTutorialText(text.substr(last + 1), 0.5f * height, kCaptionTextFlags);
}

void CLevel::RenderPopupBubble()
{
    if (CPopupText* popup = TutorialPopup(World()))
        popup->Render();
}
