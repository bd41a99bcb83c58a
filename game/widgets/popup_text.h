#pragma once
// The game's paged message box: a text from a string table (or formatted) is cut into pages at
// page-break symbols, each page wrapped to the screen and shown in turn. A page may begin with tags; an
// "L=" tag attaches it to a speaker's label, and a left or right speaker's page is drawn in a speech
// bubble that fades in and types the text. The dialog codes of the buttons move through the pages.
#include "game/saves/profile_blocks.h"
#include "game/widgets/dialog_code.h"
#include "platform/win32/win32_types.h"
#include "present/world_component.h"

#include <cstdint>

class C3DContainerText;
class CPopupStringSource;
class CPopupTextHost;

// Characters of each of the three text buffers, terminator included.
constexpr uint32_t POPUP_TEXT_SIZE = 4096;
// Characters of a tag's value that are taken.
constexpr uint32_t POPUP_TAG_VALUE_MAX = 259;

enum PopupTextState : uint32_t
{
    POPUP_TEXT_FADING_IN = 0,
    POPUP_TEXT_REVEALING = 1,
    POPUP_TEXT_SHOWN = 2,
    POPUP_TEXT_FADING_OUT = 3
};

class CPopupText : public CWorldComponent, public CProfileMessageBox
{
public:
    explicit CPopupText(CWorldPrivate* privateBlock);
    // Frees the buffers; the text container stays with the engine.
    ~CPopupText() override;

    using CWorldComponent::Render;
    using CWorldComponent::Update;

    // The labels, bubble and dialog the box works with; without a host no page has an anchor.
    void SetHost(CPopupTextHost* host) { m_pHost = host; }

    // Gives the text container back, clears and frees the buffers; 0.
    ResultCode Release() override;
    // Keeps the two text scales, allocates the buffers and makes the text container that draws the
    // revealed text; RESULT_FAIL when a buffer or the container cannot be made.
    virtual ResultCode Create(const float* fontSize);

    // The whole text, cut to the buffer; "|" symbols become line feeds. Nothing shows before Paginate.
    ResultCode SetText(int32_t stringId, const WCHAR* text) override;
    // The format filled with the integer arguments: "%d", "%i", "%u", "%x" and "%%" in the plain modes,
    // every conversion mark and the character after it in the indexed mode; marks past the arguments
    // and other conversions stay as they stand.
    void SetTextFormat(int32_t stringId, const WCHAR* format, const int32_t* arguments, uint32_t count);
    // Anchors, id, pages and buffers emptied; the state and progress stay.
    void Clear() override;
    // The string id of the text set last, -1 for none or a formatted text without one.
    int32_t GetMessageId() const override { return m_nStringId; }
    // The text again in the current language: from the source, else the strings manager; then the first
    // page. A text not set by index cannot be reloaded.
    void ReloadText(CPopupStringSource* source);
    // Lays out the next page. True when nothing was shown since the last Clear, and true at once when no
    // page is left.
    bool Paginate(bool animate);
    // No page follows the one laid out: for a text that its owner draws whole.
    void DropLaterPages() { m_pNextPage = nullptr; }
    // The page before the one shown; false when the first page was shown again.
    bool PreviousPage();
    // A page lies before the one shown.
    bool HasPreviousPage() const
    {
        return m_szText != nullptr && m_pPageStart != nullptr && m_pPageStart >= m_szText + 2;
    }
    // One frame with the code of the button pressed (DIALOG_CODE_HANDLED without input); y places a page
    // without anchor.
    DialogCode Update(uint32_t code, float y, uint32_t unused = 0);
    // The captured screen, the background and the anchor's label behind the box.
    void RenderBackground(bool screenshot, bool veil, bool extra);
    // The bubble, then the revealed text.
    void Render() override;

    WCHAR* m_pPageStart;
    WCHAR* m_pNextPage;
    int32_t m_nAnchor;
    int32_t m_nPrevAnchor;
    WCHAR* m_szText;
    WCHAR* m_szPage;
    WCHAR* m_szShown;
    uint32_t m_nPageLength;
    uint32_t m_nRevealed;
    int32_t m_nStringId;
    float m_vFontSize[2];
    C3DContainerText* m_pTextContainer;
    PopupTextState m_nPopupState;
    float m_fProgress;
    float m_vTextOffset[3];

private:
    // Symbol n of the strings manager's table (n itself with plain tables or without a manager).
    WCHAR Symbol(uint32_t n) const;
    bool Indexed() const;
    // Kind of the label, 0 for none.
    uint32_t LabelKindOf(int32_t anchor) const;
    bool IsBubble(int32_t anchor) const;
    // Reads the tags at the start of a page and answers where its text begins; the wrap width shrinks for
    // an anchored page.
    const WCHAR* ReadTags(const WCHAR* page, uint16_t* width);
    void FinishPage();
    void FreeBuffers();

    CPopupTextHost* m_pHost;
};
