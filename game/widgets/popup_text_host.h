#pragma once
// What a pop-up text needs of its neighbours in the world: the speakers' labels, the speech bubble,
// the menu dialog's click sound and narrow width, the captured screen, the background and two of the
// world's text settings. The world answers them from its labels, bubble, menu dialog and screenshot.
#include "platform/win32/win32_types.h"

#include <cstdint>

class CBackground;

// The speaker on the left (bubble arrow to the left), no bubble but the narrow width, the speaker on the
// right.
enum LabelKind : uint32_t
{
    LABEL_KIND_LEFT = 1,
    LABEL_KIND_NARROW = 2,
    LABEL_KIND_RIGHT = 3
};

// One label as the pop-up sees it: kind, width, and the point of the text and bubble relative to the
// centre of the virtual screen.
struct PopupLabel
{
    uint32_t m_nKind;
    uint16_t m_nWidth;
    float m_vPoint[3];
};

class CPopupTextHost
{
public:
    virtual ~CPopupTextHost() = default;

    // The labels object is shown: only then does a page take an "L=" anchor.
    virtual bool AreLabelsShown() const = 0;
    // False when the index names no label.
    virtual bool GetLabel(int32_t index, PopupLabel* out) const = 0;
    virtual void RenderLabel(int32_t index, float alpha) = 0;

    virtual void SetBubbleRect(float textWidth, float textHeight, bool arrowLeft) = 0;
    virtual void SetBubblePosition(const float* point) = 0;
    virtual void RenderBubble(uint8_t alpha) = 0;

    virtual void PlayClickSound() = 0;
    // The wrap width of a page spoken by a narrow label: the menu dialog's next button x less its second
    // next button x less 1.5 normal button widths.
    virtual float GetNarrowWidth() const = 0;
    virtual void RenderScreenshot(uint8_t alpha) = 0;
    // Null while the world has none.
    virtual CBackground* GetBackground() = 0;

    // [MAIN_FONT] POPUP_TEXT_SIZE_BORDER and the game's text flags for pop-ups.
    virtual uint16_t GetPopupTextBorder() const = 0;
    virtual uint16_t GetTextFlags() const = 0;
};

// The strings of a page's own table, for reloading a box after a language change.
class CPopupStringSource
{
public:
    virtual ~CPopupStringSource() = default;
    virtual const WCHAR* GetString(int32_t id) = 0;
};
