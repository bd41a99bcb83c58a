#pragma once
// The base of the full-screen grid pages: one quad per item cut from an atlas of columns x rows cells, a
// caption under each, split into grid pages of as many items as fit the screen, one child container of
// the grid per grid page.
#include "core/base_object.h"
#include "core/managed_world.h"
#include "core/result.h"
#include "engine3d/container_text.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

class C3DContainer;
class C3DObject;
class CMenuDialog;
class CPopupText;
class CStream;
class CStringsTable;
struct CWorldPrivate;

constexpr uint32_t MORE_CAPTION_SIZE = 260;
constexpr uint32_t MORE_SHADOW_COLOR = 0x7F000000;
constexpr uint16_t MORE_CAPTION_FLAGS = 0x104;

// How every item of a grid page begins; the derived page's items carry more behind it.
struct MorePageItem
{
    WCHAR m_szCaption[MORE_CAPTION_SIZE];
    uint32_t m_nColumn; // atlas cell across
    uint32_t m_nRow;    // atlas cell down
    uint8_t m_bEnabled; // only enabled items are shown
};

class CMorePage : public CBaseObject
{
public:
    explicit CMorePage(CWorldPrivate* privateBlock);
    // Frees the items and deletes the string table; the engine objects go in Release.
    ~CMorePage() override;

    virtual ResultCode Hook();
    virtual ResultCode Release();
    virtual void Update();
    virtual void Render();
    // The grid object of m_nItemCount quads and the grid container; RESULT_FAIL when either cannot be
    // made. The derived page calls it after filling its items, then loads the atlas and builds the grid.
    virtual ResultCode Load(uint32_t language, float reservedHeight);
    virtual MorePageItem* GetItem(uint32_t index) = 0;

    // The quads of the enabled items and the grid pages, for shown items over an atlas of columns x rows
    // cells, captions of at most captionWidth x captionHeight and a band of reservedHeight kept free.
    ResultCode BuildGrid(uint32_t shown, uint32_t columns, uint32_t rows, float captionWidth,
                         float captionHeight, float reservedHeight);
    // Shows that grid page and hides the others; an index past the pages hides them all.
    void ShowGridPage(uint32_t index);
    // The page's string file of the language ("_strings.<code><part><encoding>" under "strings/"), or
    // null when it is missing.
    CStream* OpenStringFile(uint32_t language, const WCHAR* part);
    // m_pStrings read from that file; RESULT_FAIL when it is missing or malformed.
    ResultCode LoadStrings(uint32_t language, const WCHAR* part);
    // The atlas of the grid object from the settings key <keyPrefix><platform code> of the section.
    ResultCode LoadAtlas(const WCHAR* section, const WCHAR* keyPrefix, const WCHAR* defaultName);
    // The caption's size in the captions' text style widens the largest so far.
    void MeasureCaption(const WCHAR* caption, float* width, float* height) const;
    // The navigation of the grid: previous, next and close buttons as the grid page allows.
    void ShowGridNavButtons(CMenuDialog* dialog);
    // 995 one grid page back, 996 or 997 one on (with the click sound; the first and last pages stay);
    // false for any other code.
    bool TurnGridPage(uint32_t code, CMenuDialog* dialog);
    // The grid's container under the press and the release of this frame's click, or null.
    C3DContainer* ClickedCell();

    CWorldPrivate* m_pPrivate;
    C3DObject* m_pGridObject;
    void* m_pItems; // malloc'd by the derived page
    uint32_t m_nItemCount;
    uint32_t m_nGridPage;
    uint32_t m_nGridPageCount;
    int32_t m_nCurrentItem;
    C3DContainer* m_pGridContainer;
    CStringsTable* m_pStrings;
    // A paged text box in the more-games text style.
    CPopupText* m_pTextBox;
    // The captions' text style and drawing; filled by the derived page's load.
    TextStyle m_CaptionStyle;
    C3DContainerTextCallback m_pfnDrawText;
};
