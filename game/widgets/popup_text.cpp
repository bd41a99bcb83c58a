/*
 * A long string is shown page by page, either plainly or typed out in a bubble tied to one of the
 * host's labels. SetText or SetTextFormat stores the whole string in m_szText, Paginate cuts and
 * wraps one page of it into m_szPage, and Update copies that page letter by letter into m_szShown,
 * the buffer attached to the text container. The dialog codes given to Update turn pages or end
 * the text, and RenderBackground and Render draw whatever the popup state calls for. Create has to
 * run before a text is set, and Paginate after it, since setting a text displays nothing by
 * itself. m_pPageStart and m_pNextPage point into m_szText and are reset whenever that buffer is
 * refilled or freed.
 */
#include "game/widgets/popup_text.h"

#include "core/managed_world.h"
#include "core/text.h"
#include "core/world_private.h"
#include "engine3d/container_text.h"
#include "engine3d/engine.h"
#include "engine3d/vector.h"
#include "game/widgets/background.h"
#include "game/widgets/draw_text_callback.h"
#include "game/widgets/popup_text_host.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/user_types.h"
#include "present/strings_manager.h"
#include "present/zelph_font.h"

#include <cstring>
#include <new>

namespace
{
// Symbols of the special characters.
constexpr uint32_t kPageBreak = '#';
constexpr uint32_t kLineBreak = '|';
constexpr uint32_t kTagDelimiter = '\\';
constexpr uint32_t kTagSeparator = ',';
constexpr uint32_t kWordBreak = ' ';
constexpr uint32_t kConversionMark = '%';
constexpr WCHAR kLineFeed = 10;

constexpr uint16_t kDefaultBorder = 100;
constexpr uint16_t kDefaultTextFlags = 0x000C;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;
// Progress per unit of the timer factor, so a fade lasts about ten units.
constexpr float kFadeSpeed = 0.1f;
// Characters typed per 1/30 s.
constexpr float kRevealSpeed = 2.0f;
constexpr WCHAR kCannotReload[] = u"CAN'T HOT RELOAD THIS TEXT !!!";

CManagedWorld* World(const CWorldPrivate* p)
{
    return p != nullptr ? static_cast<CManagedWorld*>(p->m_pWorld) : nullptr;
}

const CStringsManager* Strings(const CWorldPrivate* p)
{
    const CManagedWorld* world = World(p);
    return world != nullptr ? world->m_pStringsManager : nullptr;
}

// A decimal integer with an optional sign; false for anything else.
bool ParseInteger(const WCHAR* text, int32_t* value)
{
    if (!IsNumber(text))
        return false;
    bool negative = false;
    int64_t result = 0;
    bool digits = false;
    for (const WCHAR* p = text; *p != 0; ++p)
    {
        // A sign counts at the first position alone: "-12" passes, "1-2" is refused.
        if (*p == u'-' || *p == u'+')
        {
            if (p != text)
                return false;
            negative = *p == u'-';
            continue;
        }
        digits = true;
        // Digits stop being added once the value reaches the 32-bit limit, which keeps the 64-bit
        // sum from overflowing on long input. "99999999999" stops at 9999999999 and is then cut to
        // 2147483647.
        if (result < INT32_MAX)
            result = result * 10 + (*p - u'0');
    }
    // A lone sign has no digits and is not a number.
    if (!digits)
        return false;
    if (result > INT32_MAX)
        result = INT32_MAX;
    *value = static_cast<int32_t>(negative ? -result : result);
    return true;
}

// Appends the decimal digits (or hexadecimal, for 'x') of a value; false when the buffer is full.
void AppendNumber(WCHAR* out, uint32_t size, uint32_t* length, int64_t value, bool hexadecimal)
{
    char digits[24];
    // Hexadecimal goes through 32 unsigned bits so that -1 gives ffffffff and not sixteen digits.
    std::snprintf(digits, sizeof digits, hexadecimal ? "%llx" : "%lld",
                  hexadecimal ? static_cast<long long>(static_cast<uint32_t>(value))
                              : static_cast<long long>(value));
    // One place stays free for the terminator, which the caller writes; digits that do not fit are
    // dropped.
    for (const char* d = digits; *d != 0 && *length + 1 < size; ++d)
        out[(*length)++] = static_cast<WCHAR>(*d);
}

// The integer part of a width from the settings; one that no 32-bit number holds counts as 0.
int32_t WholeUnits(float width)
{
    // Converting a float outside the integer range is undefined, so it is tested first; NaN fails
    // both comparisons and gives 0 too.
    return width > -2147483648.0f && width < 2147483648.0f ? static_cast<int32_t>(width) : 0;
}
} // namespace

CPopupText::CPopupText(CWorldPrivate* privateBlock)
    : CWorldComponent(privateBlock), m_pPageStart(nullptr), m_pNextPage(nullptr), m_nAnchor(-1),
      m_nPrevAnchor(-1), m_szText(nullptr), m_szPage(nullptr), m_szShown(nullptr), m_nPageLength(0),
      m_nRevealed(0), m_nStringId(-1), m_vFontSize(), m_pTextContainer(nullptr),
      m_nPopupState(POPUP_TEXT_SHOWN), m_fProgress(0.0f), m_vTextOffset(), m_pHost(nullptr)
{
}

CPopupText::~CPopupText()
{
    // The text container is not given back here; Release does that while the engine is still at
    // hand.
    FreeBuffers();
}

void CPopupText::FreeBuffers()
{
    delete[] m_szText;
    delete[] m_szPage;
    delete[] m_szShown;
    m_szText = m_szPage = m_szShown = nullptr;
    // Both pointers lead into m_szText and would dangle.
    m_pPageStart = m_pNextPage = nullptr;
}

ResultCode CPopupText::Create(const float* fontSize)
{
    m_vFontSize[0] = fontSize[0];
    m_vFontSize[1] = fontSize[1];
    C3DEngine* engine = WorldEngine(m_pPrivate);
    // The old container goes before the buffers, because m_szShown is attached to it. Calling
    // Create again is allowed, but the current text is lost.
    if (m_pTextContainer != nullptr && engine != nullptr)
        engine->ReleaseContainer(m_pTextContainer);
    m_pTextContainer = nullptr;
    FreeBuffers();
    m_szText = new (std::nothrow) WCHAR[POPUP_TEXT_SIZE]();
    m_szPage = new (std::nothrow) WCHAR[POPUP_TEXT_SIZE]();
    m_szShown = new (std::nothrow) WCHAR[POPUP_TEXT_SIZE]();
    // Buffers that were obtained stay in place on failure; the next Create, Release or the
    // destructor frees them.
    if (m_szText == nullptr || m_szPage == nullptr || m_szShown == nullptr || engine == nullptr)
        return RESULT_FAIL;
    m_pTextContainer = engine->CreateContainerText(0xFFFFFFFF, 0);
    if (m_pTextContainer == nullptr)
        return RESULT_FAIL;
    m_pTextContainer->SetDrawCallback(DrawTextCallback);
    m_pTextContainer->SetDrawContext(m_pPrivate->m_pWorld);
    m_pTextContainer->SetScale(m_vFontSize[0], m_vFontSize[1]);
    m_pTextContainer->SetTextFlags(m_pHost != nullptr ? m_pHost->GetTextFlags() : kDefaultTextFlags);
    // The text is attached once. Later pages are written into this same buffer, so it must not be
    // reallocated without building the container again.
    m_pTextContainer->AttachText(m_szShown);
    return RESULT_OK;
}

ResultCode CPopupText::Release()
{
    C3DEngine* engine = WorldEngine(m_pPrivate);
    if (m_pTextContainer != nullptr && engine != nullptr)
        engine->ReleaseContainer(m_pTextContainer);
    m_pTextContainer = nullptr;
    Clear();
    FreeBuffers();
    return RESULT_OK;
}

// Maps a character to the value it has in the loaded strings, where the symbol table may have
// renumbered it. Without a table, or beyond its end, the character stands for itself. Marks in a
// text must therefore be compared through this method and not with the constants directly.
WCHAR CPopupText::Symbol(uint32_t n) const
{
    const CStringsManager* strings = Strings(m_pPrivate);
    if (strings == nullptr || n >= strings->m_nSymbolCount || n >= strings->m_aSymbols.size())
        return static_cast<WCHAR>(n);
    return strings->m_aSymbols[n];
}

bool CPopupText::Indexed() const
{
    const CManagedWorld* world = World(m_pPrivate);
    return world != nullptr && world->m_nFontType == FONT_TYPE_CHARSET;
}

uint32_t CPopupText::LabelKindOf(int32_t anchor) const
{
    PopupLabel label = {};
    // Kind 0 stands for no label, no host or an unknown label. Paginate and Render use m_pHost
    // untested once IsBubble is true, so 0 must never become the left or right kind.
    if (anchor == -1 || m_pHost == nullptr || !m_pHost->GetLabel(anchor, &label))
        return 0;
    return label.m_nKind;
}

bool CPopupText::IsBubble(int32_t anchor) const
{
    const uint32_t kind = LabelKindOf(anchor);
    return kind == LABEL_KIND_LEFT || kind == LABEL_KIND_RIGHT;
}

ResultCode CPopupText::SetText(int32_t stringId, const WCHAR* text)
{
    if (m_szText == nullptr)
        return RESULT_FAIL;
    m_nStringId = stringId;
    StringCopyW(m_szText, POPUP_TEXT_SIZE, text != nullptr ? text : u"");
    // This is done once for the whole text, so the wrapping and measuring of pages meet ordinary
    // line feeds.
    ReplaceChar(m_szText, Symbol(kLineBreak), kLineFeed);
    // Paging starts over from the first page; the null page start tells PreviousPage that no page
    // has been cut yet.
    m_pNextPage = m_szText;
    m_pPageStart = nullptr;
    return RESULT_OK;
}

// Fills the conversions of a format from an integer array and stores the result through SetText.
// "%d of %d" with 3 and 10 gives "3 of 10"; with just one argument it gives "3 of %d", as
// conversions beyond the count are copied unchanged. The result is cut at the buffer size.
void CPopupText::SetTextFormat(int32_t stringId, const WCHAR* format, const int32_t* arguments,
                               uint32_t count)
{
    if (m_szText == nullptr)
        return;
    WCHAR* out = new (std::nothrow) WCHAR[POPUP_TEXT_SIZE]();
    if (out == nullptr)
        return;
    const bool indexed = Indexed();
    const WCHAR mark = indexed ? Symbol(kConversionMark) : static_cast<WCHAR>(kConversionMark);
    uint32_t length = 0;
    uint32_t used = 0;
    for (const WCHAR* p = format != nullptr ? format : u""; *p != 0 && length + 1 < POPUP_TEXT_SIZE; ++p)
    {
        const WCHAR next = p[0] == mark ? p[1] : 0;
        // A doubled mark gives one mark, in plain text only.
        if (next != 0 && !indexed && next == mark)
        {
            out[length++] = mark;
            ++p;
            continue;
        }
        // In symbol text the letter after the mark is a table index, so any symbol there counts as
        // a conversion.
        const bool conversion =
            next != 0 && (indexed || next == u'd' || next == u'i' || next == u'u' || next == u'x');
        if (!conversion || used >= count)
        {
            out[length++] = *p;
            continue;
        }
        const int32_t value = arguments[used++];
        const uint32_t start = length;
        AppendNumber(out, POPUP_TEXT_SIZE, &length,
                     next == u'u' ? static_cast<int64_t>(static_cast<uint32_t>(value))
                                  : static_cast<int64_t>(value),
                     !indexed && next == u'x');
        // The terminator has to be set before DecodeSymbols, which works in place on the digits
        // just added and needs to know where they end.
        out[length] = 0;
        if (indexed)
            Strings(m_pPrivate) != nullptr ? Strings(m_pPrivate)->DecodeSymbols(out + start) : void();
        // Steps over the conversion letter; the loop itself steps over the mark.
        ++p;
    }
    out[length] = 0;
    SetText(stringId, out);
    delete[] out;
}

// The buffers are blanked but kept, so a new text can be set without another Create. Blanking
// m_szShown also takes the old words off the attached container.
void CPopupText::Clear()
{
    m_nAnchor = m_nPrevAnchor = -1;
    m_nStringId = -1;
    m_pPageStart = m_pNextPage = nullptr;
    for (WCHAR* buffer : {m_szText, m_szPage, m_szShown})
        if (buffer != nullptr)
            std::memset(buffer, 0, POPUP_TEXT_SIZE * sizeof(WCHAR));
    m_nPageLength = 0;
    m_nRevealed = 0;
}

void CPopupText::ReloadText(CPopupStringSource* source)
{
    // A text set without a string number cannot be looked up again, so a notice takes its place.
    // In each case reading resumes at the first page, since SetText rewinds.
    if (m_nStringId == -1)
        SetText(-1, kCannotReload);
    else if (source != nullptr)
        SetText(m_nStringId, source->GetString(m_nStringId));
    else
    {
        const CStringsManager* strings = Strings(m_pPrivate);
        SetText(m_nStringId,
                strings != nullptr ? strings->GetEntry(static_cast<uint32_t>(m_nStringId)) : MISSING_STRING);
    }
    Paginate(true);
}

// Reads the tag list at the head of a page and returns where the visible text starts.
// "\L=3,S=5\Hello" selects the third label and returns "Hello"; the S value is passed over. An
// unknown tag ends the list at once and is shown as text. The page must be zero-terminated at its
// own end, which Paginate sees to.
const WCHAR* CPopupText::ReadTags(const WCHAR* page, uint16_t* width)
{
    const WCHAR delimiter = Symbol(kTagDelimiter);
    const WCHAR separator = Symbol(kTagSeparator);
    if (page[0] != delimiter)
        return page;
    const WCHAR label[2] = {Symbol('L'), Symbol('=')};
    const WCHAR sound[2] = {Symbol('S'), Symbol('=')};
    const WCHAR* p = page + 1;
    for (;;)
    {
        // Testing p[0] for the terminator first keeps p[1] inside the string.
        const bool isLabel = p[0] != 0 && p[0] == label[0] && p[1] == label[1];
        const bool isSound = !isLabel && p[0] != 0 && p[0] == sound[0] && p[1] == sound[1];
        if (!isLabel && !isSound)
            return p;
        p += 2;
        const WCHAR* end = p;
        while (*end != 0 && *end != delimiter && *end != separator)
            ++end;
        const auto length = static_cast<uint32_t>(end - p);
        // The limit protects the local array; an empty or longer value is skipped without choosing
        // a label.
        if (isLabel && length >= 1 && length <= POPUP_TAG_VALUE_MAX)
        {
            WCHAR value[POPUP_TAG_VALUE_MAX + 1];
            std::memcpy(value, p, length * sizeof(WCHAR));
            value[length] = 0;
            const CStringsManager* strings = Strings(m_pPrivate);
            // The parser expects plain digits, so symbol indexes are turned back into characters
            // first.
            if (Indexed() && strings != nullptr)
                strings->EncodeSymbols(value);
            int32_t number = 0;
            PopupLabel found = {};
            // Only a number that names one of the labels is taken.
            if (m_pHost != nullptr && m_pHost->AreLabelsShown() && ParseInteger(value, &number) &&
                number >= 1 && m_pHost->GetLabel(number - 1, &found))
            {
                // Tags count labels from 1, the host from 0: L=3 is label 2.
                m_nAnchor = number - 1;
                // 16-bit arithmetic throughout: a label wider than the room wraps round.
                int32_t w = static_cast<int32_t>(*width) - found.m_nWidth;
                // A narrow label replaces the width outright; the other kinds take their own width
                // off it, so 924 less a label of 300 leaves 624.
                if (found.m_nKind == LABEL_KIND_NARROW)
                    w = WholeUnits(m_pHost->GetNarrowWidth());
                *width = static_cast<uint16_t>(w);
            }
        }
        // A tag list without its closing delimiter ends with the page.
        if (*end == 0)
            return end;
        p = end + 1;
        if (*end == delimiter)
            return p;
    }
}

// Cuts the page at m_pNextPage, lays it out and picks its opening state. The result tells whether
// the page buffer was empty before, so it is true for the first page after Clear; it is also true
// when no page is left or Create has not run.
bool CPopupText::Paginate(bool animate)
{
    if (m_pNextPage == nullptr || m_szPage == nullptr)
        return true;
    const bool wasEmpty = m_szPage[0] == 0;
    const WCHAR pageBreak = Symbol(kPageBreak);
    WCHAR* end = m_pNextPage;
    while (*end != 0 && *end != pageBreak)
        ++end;
    const bool broken = *end == pageBreak;
    // The break is overwritten with a terminator for a while so that tag reading and wrapping stop
    // at this page. It is put back below, as PreviousPage searches for it.
    if (broken)
        *end = 0;

    const uint16_t border = m_pHost != nullptr ? m_pHost->GetPopupTextBorder() : kDefaultBorder;
    auto width = static_cast<uint16_t>(static_cast<int32_t>(m_pPrivate->m_nVirtualWidth) - border);
    // A page without a tag has no label, so the anchor is dropped before the tags are read; the
    // old one is needed for the choice of transition.
    const int32_t oldAnchor = m_nAnchor;
    m_nAnchor = -1;
    const WCHAR* text = ReadTags(m_pNextPage, &width);

    std::memset(m_szPage, 0, POPUP_TEXT_SIZE * sizeof(WCHAR));
    std::memset(m_szShown, 0, POPUP_TEXT_SIZE * sizeof(WCHAR));
    const CManagedWorld* world = World(m_pPrivate);
    const CStringsManager* strings = Strings(m_pPrivate);
    if (world != nullptr && world->m_pFont != nullptr)
        world->m_pFont->WrapText(m_vFontSize[0], m_vFontSize[1], text, m_szPage, POPUP_TEXT_SIZE, width,
                                 Symbol(kWordBreak), strings != nullptr ? strings->m_szNoEndChars : nullptr,
                                 strings != nullptr ? strings->m_szNoStartChars : nullptr, 0);
    else
        StringCopyW(m_szPage, POPUP_TEXT_SIZE, text);
    // Taken after wrapping, because the reveal counts positions in m_szPage and not in the source
    // text.
    m_nPageLength = StringLengthW(m_szPage);
    m_nRevealed = 0;

    if (broken)
        *end = pageBreak;
    m_pPageStart = m_pNextPage;
    // Null marks the last page. In "One#Two" the first call leaves this at "Two" and the second at
    // null.
    m_pNextPage = broken ? end + 1 : nullptr;

    const uint16_t textFlags = m_pHost != nullptr ? m_pHost->GetTextFlags() : kDefaultTextFlags;
    m_vTextOffset[0] = m_vTextOffset[1] = m_vTextOffset[2] = 0.0f;
    m_fProgress = 0.0f;
    // Pages without a bubble keep this state and appear at once; the bubble branch below may
    // choose another.
    m_nPopupState = POPUP_TEXT_SHOWN;
    if (m_pTextContainer != nullptr)
    {
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        m_pTextContainer->SetColor(kWhite, 0, 0);
        m_pTextContainer->SetPosition(origin);
        m_pTextContainer->SetTextFlags(textFlags);
    }
    if (IsBubble(m_nAnchor))
    {
        C3DVector3 size = {0.0f, 0.0f, 0.0f};
        if (world != nullptr && world->m_pFont != nullptr)
        {
            world->m_pFont->MeasureText(&size, m_szPage, m_vFontSize[0], m_vFontSize[1]);
            const C3DVector3 origin = {0.0f, 0.0f, 0.0f};
            C3DVector3 offset = {0.0f, 0.0f, 0.0f};
            // The alignment is worked out here as an offset from the label's point, which is why
            // the container's own flags are set to 0 afterwards: otherwise the text would be
            // aligned twice.
            world->m_pFont->AlignText(&offset, &origin, textFlags, &size);
            m_vTextOffset[0] = offset.x;
            m_vTextOffset[1] = offset.y;
            m_vTextOffset[2] = offset.z;
        }
        const uint32_t kind = LabelKindOf(m_nAnchor);
        m_pHost->SetBubbleRect(size.x, size.y, kind == LABEL_KIND_LEFT);
        if (m_pTextContainer != nullptr)
        {
            m_pTextContainer->SetTextFlags(0);
            m_pTextContainer->SetColor(kBlack, 0, 0);
        }
        // The first bubble runs through the fade-out phase with no old label to draw, then fades
        // in. After a label of the same kind the typing starts directly, while a different kind
        // lets the old label fade out first. If the last page had no label but the one before did,
        // the fade-in starts at once.
        if (!animate)
            m_nPopupState = POPUP_TEXT_SHOWN;
        else if (oldAnchor == -1)
            m_nPopupState = m_nPrevAnchor != -1 ? POPUP_TEXT_FADING_IN : POPUP_TEXT_FADING_OUT;
        else
            m_nPopupState = LabelKindOf(oldAnchor) == kind ? POPUP_TEXT_REVEALING : POPUP_TEXT_FADING_OUT;
    }
    // The high bit means the key is down: holding Ctrl skips the animation.
    if ((GetKeyState(VK_CONTROL) & 0x8000) != 0)
        m_nPopupState = POPUP_TEXT_SHOWN;
    if (m_nPopupState == POPUP_TEXT_SHOWN)
        StringCopyW(m_szShown, POPUP_TEXT_SIZE, m_szPage);
    // Stored after the choice above, which still needs the earlier value; from here on it names
    // the label that RenderBackground fades out.
    m_nPrevAnchor = oldAnchor;
    // Places the container before it is first drawn. A page without a label stands at height 0
    // until the caller's next Update passes the real one.
    Update(DIALOG_CODE_HANDLED, 0.0f);
    return wasEmpty;
}

// Goes back one page, or restarts the first one and returns false when nothing lies before it,
// which Update reports to its caller as DIALOG_CODE_PREVIOUS.
bool CPopupText::PreviousPage()
{
    if (m_szText == nullptr)
        return false;
    if (m_pPageStart == nullptr || m_pPageStart < m_szText + 2)
    {
        m_pNextPage = m_szText;
        m_pPageStart = nullptr;
        Paginate(true);
        return false;
    }
    const WCHAR pageBreak = Symbol(kPageBreak);
    // The character just before the page start is the break that ended the previous page, so the
    // search begins one further back. In "One#Two#Six" with the page at 8, it starts at 6, finds
    // the break at 3 and resumes at 4, "Two".
    WCHAR* p = m_pPageStart - 2;
    while (p > m_szText && *p != pageBreak)
        --p;
    m_pNextPage = *p == pageBreak ? p + 1 : p;
    Paginate(true);
    return true;
}

// Jumps to the end of the animation: the whole page is shown and no label is left to fade out.
void CPopupText::FinishPage()
{
    if (m_szShown != nullptr && m_szPage != nullptr)
        StringCopyW(m_szShown, POPUP_TEXT_SIZE, m_szPage);
    m_nRevealed = m_nPageLength;
    m_nPopupState = POPUP_TEXT_SHOWN;
    m_nPrevAnchor = -1;
    m_fProgress = 0.0f;
}

// Advances the animation by one frame, keeps text and bubble at the label, then handles the dialog
// code. The height y matters only for a page without a label.
DialogCode CPopupText::Update(uint32_t code, float y, uint32_t)
{
    const double tf = m_pPrivate->m_dTimerFactor;
    PopupLabel label = {};
    const bool anchored = m_nAnchor != -1 && m_pHost != nullptr && m_pHost->GetLabel(m_nAnchor, &label);
    const float point[3] = {anchored ? label.m_vPoint[0] : 0.0f, anchored ? label.m_vPoint[1] : y,
                            anchored ? label.m_vPoint[2] : 0.0f};
    if (m_pTextContainer != nullptr)
    {
        const float position[3] = {point[0] + m_vTextOffset[0], point[1] + m_vTextOffset[1],
                                   point[2] + m_vTextOffset[2]};
        m_pTextContainer->SetPosition(position);
        m_pTextContainer->Update();
    }
    switch (m_nPopupState)
    {
    case POPUP_TEXT_FADING_IN:
        m_fProgress = static_cast<float>(m_fProgress + tf * kFadeSpeed);
        if (m_fProgress > 1.0f)
        {
            m_nPopupState = POPUP_TEXT_REVEALING;
            m_fProgress = 0.0f;
        }
        break;
    case POPUP_TEXT_REVEALING:
        // Progress is a credit of characters here, and one is paid while it exceeds 1. With a
        // timer factor of 1 the first frame reveals one character and keeps 1.0, and later frames
        // reveal two each. m_szShown was zeroed beforehand, so it stays terminated after every
        // character.
        m_fProgress = static_cast<float>(m_fProgress + kRevealSpeed * tf);
        while (m_fProgress > 1.0f && m_nRevealed < m_nPageLength && m_szShown != nullptr)
        {
            m_szShown[m_nRevealed] = m_szPage[m_nRevealed];
            ++m_nRevealed;
            m_fProgress -= 1.0f;
        }
        if (m_nRevealed >= m_nPageLength)
        {
            m_nPopupState = POPUP_TEXT_SHOWN;
            m_fProgress = 0.0f;
        }
        break;
    case POPUP_TEXT_SHOWN:
        break;
    case POPUP_TEXT_FADING_OUT:
        m_fProgress = static_cast<float>(m_fProgress + tf * kFadeSpeed);
        if (m_fProgress > 1.0f)
        {
            m_nPopupState = POPUP_TEXT_FADING_IN;
            // The old label has gone, and the new one may now fade in.
            m_nPrevAnchor = -1;
            m_fProgress = 0.0f;
        }
        break;
    }
    // The label is read again each frame, so the bubble follows it if it moves. Being anchored
    // implies a host.
    if (anchored && (label.m_nKind == LABEL_KIND_LEFT || label.m_nKind == LABEL_KIND_RIGHT))
        m_pHost->SetBubblePosition(label.m_vPoint);

    switch (code)
    {
    case DIALOG_CODE_NEXT:
    case DIALOG_CODE_NEXT_EX:
        if (m_pHost != nullptr)
            m_pHost->PlayClickSound();
        // The first click completes a page that is still animating, the next one turns it. After
        // the last page the text is cleared and DIALOG_CODE_NEXT_EX tells the caller that it is
        // over.
        if (m_nPopupState != POPUP_TEXT_SHOWN)
        {
            FinishPage();
            return DIALOG_CODE_HANDLED;
        }
        if (m_pNextPage != nullptr)
        {
            Paginate(true);
            return DIALOG_CODE_HANDLED;
        }
        Clear();
        return DIALOG_CODE_NEXT_EX;
    case DIALOG_CODE_PREVIOUS:
        if (m_pHost != nullptr)
            m_pHost->PlayClickSound();
        return PreviousPage() ? DIALOG_CODE_HANDLED : DIALOG_CODE_PREVIOUS;
    case DIALOG_CODE_CLOSE:
    case DIALOG_CODE_CLOSE_EX:
        if (m_pHost != nullptr)
            m_pHost->PlayClickSound();
        Clear();
        return DIALOG_CODE_CLOSE_EX;
    default:
        return static_cast<DialogCode>(code);
    }
}

void CPopupText::RenderBackground(bool screenshot, bool veil, bool extra)
{
    CBackground* background = m_pHost != nullptr ? m_pHost->GetBackground() : nullptr;
    // The extra picture takes precedence over the veil. The screenshot goes beneath it just when
    // the background names no extra picture; under the veil it is drawn whenever asked for.
    if (extra)
    {
        if (screenshot && m_pHost != nullptr && (background == nullptr || background->m_szExtraName[0] == 0))
            m_pHost->RenderScreenshot(255);
        if (background != nullptr)
            background->Render(false, false, false, true);
    }
    else if (veil)
    {
        if (screenshot && m_pHost != nullptr)
            m_pHost->RenderScreenshot(255);
        if (background != nullptr)
            background->RenderFade(255);
    }
    if (m_pHost == nullptr)
        return;
    switch (m_nPopupState)
    {
    case POPUP_TEXT_FADING_IN:
        if (m_nAnchor != -1)
            m_pHost->RenderLabel(m_nAnchor, m_fProgress);
        break;
    case POPUP_TEXT_REVEALING:
    case POPUP_TEXT_SHOWN:
        if (m_nAnchor != -1)
            m_pHost->RenderLabel(m_nAnchor, 1.0f);
        break;
    case POPUP_TEXT_FADING_OUT:
        // The outgoing label mirrors the fade-in: at progress 0.3 it is drawn with 0.7.
        if (m_nPrevAnchor != -1)
            m_pHost->RenderLabel(m_nPrevAnchor, 1.0f - m_fProgress);
        break;
    }
}

// During the fade-in the bubble appears without its text, and during the fade-out neither is
// drawn. The bubble comes before the text so that the words lie on top.
void CPopupText::Render()
{
    const bool bubble = IsBubble(m_nAnchor);
    switch (m_nPopupState)
    {
    case POPUP_TEXT_FADING_IN:
        // Update leaves this state as soon as progress passes 1, so the product stays within 0 to
        // 255; 0.5 gives 127.
        if (bubble)
            m_pHost->RenderBubble(static_cast<uint8_t>(m_fProgress * 255.0f));
        break;
    case POPUP_TEXT_REVEALING:
    case POPUP_TEXT_SHOWN:
        if (bubble)
            m_pHost->RenderBubble(255);
        if (m_pTextContainer != nullptr)
            m_pTextContainer->Draw(nullptr);
        break;
    case POPUP_TEXT_FADING_OUT:
        break;
    }
}
