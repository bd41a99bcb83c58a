// The drawing helpers of the kinds' tutorial pages: the star and the caption of the "tuto" pop-up's text,
// and the pop-up's bubble.
#include "game/levels/level.h"

#include "core/world_private.h"
#include "game/hidden_objects_world.h"
#include "game/widgets/draw_text_callback.h"
#include "game/widgets/popup_text.h"
#include "present/strings_manager.h"

#include <string>

namespace
{
// The symbol at which the pop-ups cut their pages.
constexpr uint32_t kPageBreak = '#';
constexpr uint32_t kCaptionTextFlags = 4;

CPopupText* TutorialPopup(CHiddenObjectsWorld* world)
{
    return world != nullptr ? dynamic_cast<CPopupText*>(world->m_pPopupTuto) : nullptr;
}

WCHAR PageBreak(const CHiddenObjectsWorld* world)
{
    const CStringsManager* strings = world->m_pStringsManager;
    if (strings == nullptr || kPageBreak >= strings->m_nSymbolCount ||
        kPageBreak >= strings->m_aSymbols.size())
        return static_cast<WCHAR>(kPageBreak);
    return strings->m_aSymbols[kPageBreak];
}
} // namespace

void CLevel::DrawTutorialCaption()
{
    const float height = m_pPrivate->m_nVirtualHeight;
    DrawStarIcon(0.4f * height);
    CHiddenObjectsWorld* world = World();
    const CPopupText* popup = TutorialPopup(world);
    if (popup == nullptr || popup->m_szText == nullptr)
        return;
    const std::u16string text = popup->m_szText;
    const WCHAR pageBreak = PageBreak(world);
    const float scale[2] = {world->m_GameTextStyle.m_fWidth, world->m_GameTextStyle.m_fHeight};
    const uint32_t colour = world->m_GameTextStyle.m_nColor;
    const float top[3] = {0.0f, 0.15f * height, 0.0f};
    DrawTextCallback(top, colour, scale, kCaptionTextFlags, text.substr(0, text.find(pageBreak)).c_str(),
                     static_cast<CWorld*>(world));
    const size_t last = text.rfind(pageBreak);
    if (last == std::u16string::npos)
        return;
    const float bottom[3] = {0.0f, 0.5f * height, 0.0f};
    DrawTextCallback(bottom, colour, scale, kCaptionTextFlags, text.substr(last + 1).c_str(),
                     static_cast<CWorld*>(world));
}

void CLevel::RenderPopupBubble()
{
    if (CPopupText* popup = TutorialPopup(World()))
        popup->Render();
}
