/*
 * Shows a modal dialog in which the user picks the renderer, audio, input and network modules, the
 * resolution, the colour depth and the start options. SelectPlatform works on a copy of the
 * caller's choice and hands its address to the dialog procedure, which fills the controls from it
 * at the start and reads them back on launch. Each list item carries a module id or a table index
 * as its item data, and that number, not the label, is what comes back. The caller's choice
 * changes only when the dialog ends through the launch button.
 */
#include "app/select_platform.h"

#include "core/format_string.h"
#include "core/module_registry.h"
#include "core/platform_tables.h"
#include "core/text.h"
#include "core/world.h"

#include <algorithm>

namespace
{
// Without CBS_SORT the items stay in the order they were added, which FillModuleList relies on
// when it selects by position.
const DWORD kListStyle = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
const DWORD kPushLikeStyle = BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP;

// The height of 290 for the combo boxes includes their dropped-down list. The group boxes share
// IDC_STATIC because no code addresses them. The "Don't ask me again !" button starts disabled and
// nothing here enables it, so its tick comes from the choice alone.
const DialogControlTemplate kControls[] = {
    {DIALOG_CONTROL_BUTTON, IDC_PLATFORM_LAUNCH, u"SAVE AND LAUNCH", 244, 15, 80, 34,
     BS_DEFPUSHBUTTON | WS_TABSTOP},
    {DIALOG_CONTROL_BUTTON, IDC_PLATFORM_EXIT, u"EXIT", 244, 60, 80, 20, BS_PUSHBUTTON | WS_TABSTOP},
    {DIALOG_CONTROL_BUTTON, IDC_PLATFORM_DONT_ASK, u"Don't ask me again !", 245, 100, 79, 20,
     kPushLikeStyle | WS_DISABLED},
    {DIALOG_CONTROL_BUTTON, IDC_STATIC, u"VIDEO", 5, 5, 110, 115, BS_GROUPBOX},
    {DIALOG_CONTROL_BUTTON, IDC_STATIC, u"AUDIO", 124, 5, 110, 35, BS_GROUPBOX},
    {DIALOG_CONTROL_BUTTON, IDC_STATIC, u"INPUT", 124, 45, 110, 35, BS_GROUPBOX},
    {DIALOG_CONTROL_BUTTON, IDC_STATIC, u"NETWORK", 124, 85, 110, 35, BS_GROUPBOX},
    {DIALOG_CONTROL_COMBOBOX, IDC_PLATFORM_RENDERER, u"", 15, 20, 90, 290, kListStyle},
    {DIALOG_CONTROL_COMBOBOX, IDC_PLATFORM_RESOLUTION, u"", 15, 37, 90, 290, kListStyle},
    {DIALOG_CONTROL_COMBOBOX, IDC_PLATFORM_COLOR_DEPTH, u"", 15, 54, 90, 290, kListStyle},
    {DIALOG_CONTROL_BUTTON, IDC_PLATFORM_FULLSCREEN, u"Fullscreen", 24, 74, 70, 15, kPushLikeStyle | BS_FLAT},
    {DIALOG_CONTROL_BUTTON, IDC_PLATFORM_FORCE_SETTINGS, u"Force settings", 24, 97, 70, 15,
     kPushLikeStyle | BS_FLAT},
    {DIALOG_CONTROL_COMBOBOX, IDC_PLATFORM_AUDIO, u"", 134, 20, 90, 290, kListStyle},
    {DIALOG_CONTROL_COMBOBOX, IDC_PLATFORM_INPUT, u"", 134, 60, 90, 290, kListStyle},
    {DIALOG_CONTROL_COMBOBOX, IDC_PLATFORM_NETWORK, u"", 134, 100, 90, 290, kListStyle},
};

const DialogTemplate kTemplate = {
    u"QuorvexSDK - Select platform :",
    u"MS Sans Serif",
    8,
    DS_CENTER | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
    0,
    0,
    331,
    127,
    kControls,
    sizeof(kControls) / sizeof(kControls[0]),
};

// Ties one bit of m_nLockedControls to the control it greys out.
struct CLockedControl
{
    uint32_t m_nBit;
    int m_nControl;
};

// "Force settings" has no row, so no lock bit reaches it.
const CLockedControl kLockedControls[] = {
    {PLATFORM_LOCK_DONT_ASK, IDC_PLATFORM_DONT_ASK},
    {PLATFORM_LOCK_INPUT, IDC_PLATFORM_INPUT},
    {PLATFORM_LOCK_AUDIO, IDC_PLATFORM_AUDIO},
    {PLATFORM_LOCK_NETWORK, IDC_PLATFORM_NETWORK},
    {PLATFORM_LOCK_RENDERER, IDC_PLATFORM_RENDERER},
    {PLATFORM_LOCK_RESOLUTION, IDC_PLATFORM_RESOLUTION},
    {PLATFORM_LOCK_COLOR_DEPTH, IDC_PLATFORM_COLOR_DEPTH},
    {PLATFORM_LOCK_FULLSCREEN, IDC_PLATFORM_FULLSCREEN},
};

// The catalogue rows of a module kind.
const ModuleDescriptor* CatalogueOf(uint32_t kind, uint32_t* count)
{
    switch (kind)
    {
    case MODULE_3D:
        *count = RENDERER_TABLE_SIZE;
        return RendererTable;
    case MODULE_AUDIO:
        *count = AUDIO_TABLE_SIZE;
        return AudioTable;
    case MODULE_INPUT:
        *count = INPUT_TABLE_SIZE;
        return InputTable;
    // Every kind other than the three above is treated as the network kind.
    default:
        *count = NETWORK_TABLE_SIZE;
        return NetworkTable;
    }
}

// The catalogue's display name of a module id, or null for an unknown id.
const WCHAR* CatalogueName(uint32_t kind, uint16_t id)
{
    uint32_t count = 0;
    const ModuleDescriptor* rows = CatalogueOf(kind, &count);
    for (uint32_t i = 0; i < count; ++i)
        if (rows[i].m_nId == id)
            return rows[i].m_szName;
    return nullptr;
}

LRESULT AddItem(HWND dialog, int control, const WCHAR* text, LPARAM data)
{
    const LRESULT index =
        SendDlgItemMessageW(dialog, control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // The combo box reports errors as negative numbers; there is then no item to attach the data
    // to, and the caller gets the negative index.
    if (index >= 0)
        SendDlgItemMessageW(dialog, control, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
    return index;
}

void Select(HWND dialog, int control, LRESULT index)
{
    // An index of -1 clears the selection.
    SendDlgItemMessageW(dialog, control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// The item data of the list's selected item, or the fallback when nothing is selected.
LPARAM SelectedData(HWND dialog, int control, LPARAM fallback)
{
    const LRESULT selected = SendDlgItemMessageW(dialog, control, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR)
        return fallback;
    const LRESULT data =
        SendDlgItemMessageW(dialog, control, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0);
    // Item data of -1 cannot be told from an error, so it gives the fallback too.
    return data == CB_ERR ? fallback : data;
}

// One item per registered module of the kind (the "-Disabled-" row first for the optional kinds), the
// one named like the chosen id selected; without a world, the whole catalogue with the id's row selected.
void FillModuleList(HWND dialog, int control, uint32_t kind, uint16_t id, const CWorld* world)
{
    uint32_t count = 0;
    const ModuleDescriptor* rows = CatalogueOf(kind, &count);
    if (world == nullptr || world->m_pPrivate == nullptr)
    {
        for (uint32_t i = 0; i < count; ++i)
            AddItem(dialog, control, rows[i].m_szName, rows[i].m_nId);
        // The id serves as the item's position here, which presumes that catalogue row n has id n.
        Select(dialog, control, id);
        return;
    }
    // The first row is selected in advance with data 0, so an optional kind falls back to it when
    // no registered module matches. The renderer list has no such row and may stay without a
    // selection, in which case ReadChoice keeps the old id.
    if (kind != MODULE_3D)
        Select(dialog, control, AddItem(dialog, control, rows[0].m_szName, 0));
    // Registered modules are compared by display name, so the id is first turned into its
    // catalogue name. An unknown id gives null and matches nothing.
    const WCHAR* wanted = CatalogueName(kind, id);
    // The module list is an array of pointers that ends with a null entry.
    for (ModuleEntry** entry = world->m_pPrivate->m_apModuleLists[kind];
         entry != nullptr && *entry != nullptr; ++entry)
    {
        const ModuleDescriptor* descriptor = (*entry)->m_pDescriptor;
        if (descriptor == nullptr)
            continue;
        const LRESULT index = AddItem(dialog, control, descriptor->m_szName, descriptor->m_nId);
        if (wanted != nullptr && SameTextW(descriptor->m_szName, wanted))
            Select(dialog, control, index);
    }
    // A count of 1 means that only the row added in advance is there, so there is nothing to
    // choose.
    if (kind != MODULE_3D && SendDlgItemMessageW(dialog, control, CB_GETCOUNT, 0, 0) == 1)
        EnableWindow(GetDlgItem(dialog, control), FALSE);
}

// Doublings from the smallest power of two that holds the size up to 1024.
uint32_t DoublingsTo1024(uint32_t size)
{
    // For 240 the power is 256 and two doublings reach 1024; for 800 it is 1024 already, giving 0.
    // Sizes above 1024 give 0 as well.
    uint32_t power = 1;
    while (power < size)
        power <<= 1;
    uint32_t doublings = 0;
    for (; power < 1024; power <<= 1)
        ++doublings;
    return doublings;
}

void FillResolutionList(HWND dialog, const PlatformChoice& choice)
{
    for (const ResolutionRow& row : ResolutionTable)
    {
        // height / width truncated to hundredths.
        const uint32_t hundredths = row.m_nHeight * 100 / row.m_nWidth;
        // The smaller side usually decides: 320 needs one doubling and 240 needs two, so 320 x 240
        // gets level 2.
        const uint32_t level = std::max(DoublingsTo1024(row.m_nWidth), DoublingsTo1024(row.m_nHeight));
        WCHAR label[64];
        // The ratio is printed digit by digit with a decimal comma. For 640 x 480 the hundredths
        // are 48000 / 640 = 75, shown as [0,75], followed by level 1.
        FormatStringN(label, sizeof(label) / sizeof(label[0]), u"%02d- %s - [%d,%d%d] %d", row.m_nIndex + 1,
                      row.m_szLabel, static_cast<int>(hundredths / 100),
                      static_cast<int>(hundredths / 10 % 10), static_cast<int>(hundredths % 10),
                      static_cast<int>(level));
        // ReadChoice uses this data as an index into ResolutionTable, so m_nIndex has to equal the
        // row's position.
        const LRESULT index = AddItem(dialog, IDC_PLATFORM_RESOLUTION, label, row.m_nIndex);
        // A size that is not in the table leaves the list without a selection, and ReadChoice then
        // keeps that size.
        if (row.m_nWidth == choice.m_nWidth && row.m_nHeight == choice.m_nHeight)
            Select(dialog, IDC_PLATFORM_RESOLUTION, index);
    }
}

void FillColorDepthList(HWND dialog, const PlatformChoice& choice)
{
    for (const ColorDepthRow& row : ColorDepthTable)
    {
        // As with resolutions, the stored index must be the row's position in ColorDepthTable.
        const LRESULT index = AddItem(dialog, IDC_PLATFORM_COLOR_DEPTH, row.m_szLabel, row.m_nIndex);
        if (row.m_nBits == choice.m_nColorDepth)
            Select(dialog, IDC_PLATFORM_COLOR_DEPTH, index);
    }
}

UINT CheckOf(bool ticked)
{
    return ticked ? BST_CHECKED : BST_UNCHECKED;
}

void InitDialog(HWND dialog, const PlatformChoice& choice)
{
    const CWorld* world = choice.m_pWorld;
    FillModuleList(dialog, IDC_PLATFORM_RENDERER, MODULE_3D, choice.m_n3DId, world);
    FillModuleList(dialog, IDC_PLATFORM_AUDIO, MODULE_AUDIO, choice.m_nAudioId, world);
    FillModuleList(dialog, IDC_PLATFORM_INPUT, MODULE_INPUT, choice.m_nInputId, world);
    FillModuleList(dialog, IDC_PLATFORM_NETWORK, MODULE_NETWORK, choice.m_nNetworkId, world);
    FillResolutionList(dialog, choice);
    FillColorDepthList(dialog, choice);
    CheckDlgButton(dialog, IDC_PLATFORM_FULLSCREEN, CheckOf(choice.m_bFullscreen != 0));
    CheckDlgButton(dialog, IDC_PLATFORM_FORCE_SETTINGS, CheckOf(choice.m_bForceSettings != 0));
    // The tick has the opposite sense of the field: ticked means that the dialog is not to be
    // shown at the next start.
    CheckDlgButton(dialog, IDC_PLATFORM_DONT_ASK, CheckOf(choice.m_bAskOnStart == 0));
    // Locking only greys a control out. Its value was filled in above and is still read back by
    // ReadChoice.
    for (const CLockedControl& locked : kLockedControls)
        if ((choice.m_nLockedControls & locked.m_nBit) != 0)
            EnableWindow(GetDlgItem(dialog, locked.m_nControl), FALSE);
    // Only the label changes; the button keeps its id, so the dialog procedure handles it in the
    // same way.
    if ((choice.m_nLockedControls & PLATFORM_SAVE_AND_EXIT) != 0)
        SetDlgItemTextW(dialog, IDC_PLATFORM_LAUNCH, u"SAVE AND EXIT");
}

bool Ticked(HWND dialog, int control)
{
    return IsDlgButtonChecked(dialog, control) == BST_CHECKED;
}

// A list without selection keeps the choice's value.
void ReadChoice(HWND dialog, PlatformChoice* choice)
{
    choice->m_bAskOnStart = Ticked(dialog, IDC_PLATFORM_DONT_ASK) ? 0 : 1;
    choice->m_n3DId = static_cast<uint16_t>(SelectedData(dialog, IDC_PLATFORM_RENDERER, choice->m_n3DId));
    choice->m_nAudioId = static_cast<uint16_t>(SelectedData(dialog, IDC_PLATFORM_AUDIO, choice->m_nAudioId));
    choice->m_nInputId = static_cast<uint16_t>(SelectedData(dialog, IDC_PLATFORM_INPUT, choice->m_nInputId));
    choice->m_nNetworkId =
        static_cast<uint16_t>(SelectedData(dialog, IDC_PLATFORM_NETWORK, choice->m_nNetworkId));
    // The fallback of -1 fails the range check below, so a missing selection keeps both width and
    // height. The check also guards the table access against an index out of range.
    const LPARAM resolution = SelectedData(dialog, IDC_PLATFORM_RESOLUTION, -1);
    if (resolution >= 0 && resolution < static_cast<LPARAM>(RESOLUTION_TABLE_SIZE))
    {
        choice->m_nWidth = ResolutionTable[resolution].m_nWidth;
        choice->m_nHeight = static_cast<uint16_t>(ResolutionTable[resolution].m_nHeight);
    }
    const LPARAM depth = SelectedData(dialog, IDC_PLATFORM_COLOR_DEPTH, -1);
    // The depth follows the same rule: the item data is a row index, and the bits come from that
    // row.
    if (depth >= 0 && depth < static_cast<LPARAM>(COLOR_DEPTH_TABLE_SIZE))
        choice->m_nColorDepth = static_cast<uint8_t>(ColorDepthTable[depth].m_nBits);
    choice->m_bFullscreen = Ticked(dialog, IDC_PLATFORM_FULLSCREEN) ? 1 : 0;
    choice->m_bForceSettings = Ticked(dialog, IDC_PLATFORM_FORCE_SETTINGS) ? 1 : 0;
}
} // namespace

INT_PTR CALLBACK SelectPlatformDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        // Later messages do not bring the choice's address along, so it is kept with the dialog
        // for WM_COMMAND.
        SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
        if (const PlatformChoice* choice = reinterpret_cast<const PlatformChoice*>(lParam))
            InitDialog(dialog, *choice);
    }
    else if (message == WM_COMMAND)
    {
        PlatformChoice* choice = reinterpret_cast<PlatformChoice*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
        if (LOWORD(wParam) == IDC_PLATFORM_LAUNCH)
        {
            // The controls must be read before EndDialog, while the dialog's answers can still be
            // fetched.
            if (choice != nullptr)
                ReadChoice(dialog, choice);
            EndDialog(dialog, IDC_PLATFORM_LAUNCH);
        }
        else if (LOWORD(wParam) == IDC_PLATFORM_EXIT)
            EndDialog(dialog, IDC_PLATFORM_EXIT);
    }
    // Zero leaves other messages to the dialog manager's default handling; for WM_INITDIALOG it
    // means that the default focus is not set.
    return 0;
}

ResultCode SelectPlatform(PlatformChoice* choice, CParam*, CWorld* world)
{
    if (choice == nullptr || !RegisterDialogTemplate(SELECT_PLATFORM_DIALOG, &kTemplate))
        return RESULT_FAIL;
    // The dialog edits this copy, so leaving by the exit button keeps the caller's values as they
    // were. DialogBoxParamW returns only after the dialog has ended, so the local copy outlives
    // its use.
    PlatformChoice copy = *choice;
    copy.m_pWorld = world;
    const INT_PTR result = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(SELECT_PLATFORM_DIALOG), nullptr,
                                           SelectPlatformDlgProc, reinterpret_cast<LPARAM>(&copy));
    // This also covers a dialog that could not be created, since its result is not the launch id
    // either. On success the whole copy goes back, including m_pWorld, which now points to the
    // given world.
    if (result != IDC_PLATFORM_LAUNCH)
        return RESULT_FAIL;
    *choice = copy;
    return RESULT_OK;
}
