/*
 * Runs a small dialog from a template in memory and checks its controls, the messages its
 * procedure hears and the result it returns. Run installs a driver, a callback that gets the
 * dialog's handle while the modal call is still in progress, so the expectations inside it work on
 * live controls. Two of the procedures record what they receive in g_listSeen, and Commands picks
 * the WM_COMMAND messages out of it. The driver and the record are global: the driver is removed
 * after each run, and SetUp empties the record.
 */
#include "platform/win32/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The failure test asks for 4712 and expects no template there, so that number has to stay
// unregistered.
const WORD kTemplateId = 4711;
// The control ids must differ from IDOK and IDCANCEL, since EndingProc ends the dialog on those
// two.
const int kCheckId = 10;
const int kLockedId = 11;
const int kListId = 20;

// The controls differ in what the tests need: two plain buttons that end the dialog, a check box,
// one that starts disabled, a group box that takes no clicks and a drop-down list. kTemplate
// computes their number from the array, so a new row needs no second change.
const DialogControlTemplate kControls[] = {
    {DIALOG_CONTROL_BUTTON, IDOK, u"OK", 10, 10, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {DIALOG_CONTROL_BUTTON, IDCANCEL, u"Cancel", 70, 10, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {DIALOG_CONTROL_BUTTON, kCheckId, u"Check", 10, 30, 50, 14, BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP},
    {DIALOG_CONTROL_BUTTON, kLockedId, u"Locked", 70, 30, 50, 14, BS_AUTOCHECKBOX | WS_DISABLED},
    {DIALOG_CONTROL_BUTTON, IDC_STATIC, u"Group", 5, 50, 120, 40, BS_GROUPBOX},
    {DIALOG_CONTROL_COMBOBOX, kListId, u"", 10, 60, 100, 80, CBS_DROPDOWNLIST | WS_TABSTOP},
};

const DialogTemplate kTemplate = {u"Test dialog",
                                  u"Sans",
                                  8,
                                  DS_CENTER | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                  0,
                                  0,
                                  130,
                                  100,
                                  kControls,
                                  sizeof(kControls) / sizeof(kControls[0])};

struct CSeen
{
    UINT m_nMessage;
    WPARAM m_wParam;
    LPARAM m_lParam;
};

// Dialog procedures are plain functions without captures, so what they saw has to go through a
// global. A test with several runs must clear it between them.
std::vector<CSeen> g_listSeen;

// Ends on its buttons, as most dialogs do.
INT_PTR CALLBACK EndingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Recorded before the dialog is ended, so the command that ends it is in the list too; the
    // tests look for it at the back.
    g_listSeen.push_back(CSeen{message, wParam, lParam});
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
        EndDialog(dialog, LOWORD(wParam));
    return 0;
}

// Never ends by itself.
INT_PTR CALLBACK StubbornProc(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_listSeen.push_back(CSeen{message, wParam, lParam});
    // Zero leaves the message to the dialog's default handling, which then has to end the dialog
    // on a cancel by itself.
    return 0;
}

INT_PTR CALLBACK EndsAtInitProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    // The result 7 is neither IDOK nor IDCANCEL, so it can only have come from here.
    if (message == WM_INITDIALOG)
        EndDialog(dialog, 7);
    return 0;
}

std::vector<CSeen> Commands()
{
    std::vector<CSeen> list;
    for (const CSeen& seen : g_listSeen)
        if (seen.m_nMessage == WM_COMMAND)
            list.push_back(seen);
    return list;
}

std::u16string ItemText(HWND dialog, int id, int index)
{
    const LRESULT length = SendDlgItemMessageW(dialog, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0)
        return u"<none>";
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    SendDlgItemMessageW(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(index),
                        reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs before every test, so registering the same id again has to succeed.
        ASSERT_TRUE(RegisterDialogTemplate(kTemplateId, &kTemplate));
        g_listSeen.clear();
    }
    void TearDown() override { SetDialogDriver(nullptr); }

    // Runs the test dialog with the driver; the driver's checks run inside.
    INT_PTR Run(DialogDriver driver, DLGPROC procedure = EndingProc, LPARAM initParam = 0)
    {
        SetDialogDriver(std::move(driver));
        // The call returns only once the dialog has ended, so a driver may capture the test's
        // locals by reference.
        const INT_PTR result =
            DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kTemplateId), nullptr, procedure, initParam);
        SetDialogDriver(nullptr);
        return result;
    }
};
} // namespace

TEST_F(DialogTest, DropDownListKeepsItemsDataAndSelection)
{
    // The driver leaves the dialog open; Run still returns, because an unanswered dialog is
    // cancelled.
    Run(
        [](HWND dialog)
        {
            auto send = [dialog](UINT message, WPARAM wParam, LPARAM lParam)
            { return SendDlgItemMessageW(dialog, kListId, message, wParam, lParam); };
            EXPECT_EQ(send(CB_GETCURSEL, 0, 0), CB_ERR);
            EXPECT_EQ(send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"zero")), 0);
            EXPECT_EQ(send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"one")), 1);
            EXPECT_EQ(send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"two")), 2);
            EXPECT_EQ(send(CB_GETCOUNT, 0, 0), 3);
            EXPECT_EQ(ItemText(dialog, kListId, 1), u"one");
            // Three items have the indexes 0 to 2, so 3 is the first one past the end.
            EXPECT_EQ(ItemText(dialog, kListId, 3), u"<none>");

            EXPECT_EQ(send(CB_SETITEMDATA, 1, 42), CB_OKAY);
            EXPECT_EQ(send(CB_GETITEMDATA, 1, 0), 42);
            // Data set on item 1 leaves its neighbour at the initial zero.
            EXPECT_EQ(send(CB_GETITEMDATA, 0, 0), 0);
            EXPECT_EQ(send(CB_GETITEMDATA, 3, 0), CB_ERR);
            EXPECT_EQ(send(CB_SETITEMDATA, static_cast<WPARAM>(-1), 5), CB_ERR);

            EXPECT_EQ(send(CB_SETCURSEL, 2, 0), 2);
            EXPECT_EQ(send(CB_GETCURSEL, 0, 0), 2);
            // Out of range clears the selection.
            EXPECT_EQ(send(CB_SETCURSEL, 3, 0), CB_ERR);
            EXPECT_EQ(send(CB_GETCURSEL, 0, 0), CB_ERR);
            // An item is selected again first, so that clearing with -1 has a visible effect. The
            // answer is CB_ERR although the clearing worked.
            send(CB_SETCURSEL, 1, 0);
            EXPECT_EQ(send(CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
            EXPECT_EQ(send(CB_GETCURSEL, 0, 0), CB_ERR);

            // Selected beforehand so that the reset has to drop the selection along with the
            // items.
            send(CB_SETCURSEL, 0, 0);
            EXPECT_EQ(send(CB_RESETCONTENT, 0, 0), CB_OKAY);
            EXPECT_EQ(send(CB_GETCOUNT, 0, 0), 0);
            EXPECT_EQ(send(CB_GETCURSEL, 0, 0), CB_ERR);
            EXPECT_EQ(send(CB_GETITEMDATA, 0, 0), CB_ERR);
        });
}

TEST_F(DialogTest, CheckBoxesToggleOnClickAndTheDialogHearsOfIt)
{
    Run(
        [](HWND dialog)
        {
            const HWND check = GetDlgItem(dialog, kCheckId);
            ASSERT_NE(check, nullptr);
            EXPECT_EQ(IsDlgButtonChecked(dialog, kCheckId), static_cast<UINT>(BST_UNCHECKED));

            SendMessageW(check, BM_CLICK, 0, 0);
            EXPECT_EQ(IsDlgButtonChecked(dialog, kCheckId), static_cast<UINT>(BST_CHECKED));
            // A failed ASSERT leaves just the lambda, not the test; the dialog is then cancelled
            // as usual.
            ASSERT_EQ(Commands().size(), 1u);
            // The command carries the control's id in the low word and the notification in the
            // high word, with the control's handle as lParam.
            EXPECT_EQ(Commands()[0].m_wParam, MAKEWPARAM(kCheckId, BN_CLICKED));
            EXPECT_EQ(Commands()[0].m_lParam, reinterpret_cast<LPARAM>(check));
            SendMessageW(check, BM_CLICK, 0, 0);
            EXPECT_EQ(IsDlgButtonChecked(dialog, kCheckId), static_cast<UINT>(BST_UNCHECKED));

            // Setting the check is no click.
            EXPECT_TRUE(CheckDlgButton(dialog, kCheckId, BST_CHECKED));
            EXPECT_EQ(IsDlgButtonChecked(dialog, kCheckId), static_cast<UINT>(BST_CHECKED));
            // Still the two commands from the two clicks above.
            EXPECT_EQ(Commands().size(), 2u);
            // A push button has no check.
            CheckDlgButton(dialog, IDCANCEL, BST_CHECKED);
            EXPECT_EQ(IsDlgButtonChecked(dialog, IDCANCEL), static_cast<UINT>(BST_UNCHECKED));
            EXPECT_FALSE(CheckDlgButton(dialog, 999, BST_CHECKED));
        });
}

TEST_F(DialogTest, DisabledControlsAndGroupBoxesTakeNoClicks)
{
    Run(
        [](HWND dialog)
        {
            const HWND locked = GetDlgItem(dialog, kLockedId);
            EXPECT_FALSE(IsWindowEnabled(locked));
            SendMessageW(locked, BM_CLICK, 0, 0);
            SendMessageW(GetDlgItem(dialog, IDC_STATIC), BM_CLICK, 0, 0);
            EXPECT_EQ(IsDlgButtonChecked(dialog, kLockedId), static_cast<UINT>(BST_UNCHECKED));
            EXPECT_TRUE(Commands().empty());

            // EnableWindow answers whether the window was disabled.
            EXPECT_TRUE(EnableWindow(locked, TRUE));
            EXPECT_TRUE(IsWindowEnabled(locked));
            EXPECT_EQ(GetWindowLongW(locked, GWL_STYLE) & WS_DISABLED, 0);
            // The same click that did nothing before now toggles the box, so the disabled state
            // was what held it back.
            SendMessageW(locked, BM_CLICK, 0, 0);
            EXPECT_EQ(IsDlgButtonChecked(dialog, kLockedId), static_cast<UINT>(BST_CHECKED));
            // False because the box was enabled until this call; the repeated call below finds it
            // disabled and answers true.
            EXPECT_FALSE(EnableWindow(locked, FALSE));
            EXPECT_FALSE(IsWindowEnabled(locked));
            EXPECT_TRUE(EnableWindow(locked, FALSE));

            const HWND list = GetDlgItem(dialog, kListId);
            EXPECT_TRUE(IsWindowEnabled(list));
            EnableWindow(list, FALSE);
            EXPECT_FALSE(IsWindowEnabled(list));
        });
}

TEST_F(DialogTest, PressingAButtonEndsTheDialogWithItsId)
{
    // Kept beyond the run to show that the handle is dead once the dialog has returned.
    HWND made = nullptr;
    const INT_PTR result = Run(
        [&made](HWND dialog)
        {
            made = dialog;
            EXPECT_TRUE(SetDlgItemTextW(dialog, IDOK, u"Go"));
            WCHAR text[16] = {};
            GetWindowTextW(GetDlgItem(dialog, IDOK), text, 16);
            EXPECT_EQ(std::u16string(text), u"Go");
            SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0);
        },
        EndingProc, 1234);
    EXPECT_EQ(result, IDOK);
    ASSERT_FALSE(g_listSeen.empty());
    EXPECT_EQ(g_listSeen[0].m_nMessage, static_cast<UINT>(WM_INITDIALOG));
    // The last argument of Run arrives as the lParam of WM_INITDIALOG, the first message the
    // procedure gets.
    EXPECT_EQ(g_listSeen[0].m_lParam, 1234);
    EXPECT_EQ(Commands().back().m_wParam, MAKEWPARAM(IDOK, BN_CLICKED));
    EXPECT_FALSE(IsWindow(made));
}

// Each case ends the dialog in another way, and the procedure must hear a WM_COMMAND with the same
// id that the call returns. That holds even when nobody acts: the cancel is offered to the
// procedure first, and the dialog ends although StubbornProc ignores it. The posted IDOK is still
// queued when the driver returns, so it has to be handled before an unanswered dialog is
// cancelled.
TEST_F(DialogTest, ClosingOrLeavingTheDialogIsCancel)
{
    struct Case
    {
        const char* m_szName;
        DLGPROC m_pfnProc;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*m_pfnAct)(HWND dialog);
        INT_PTR m_nResult;
    };
    const Case cases[] = {
        {"close box", EndingProc, [](HWND dialog) { SendMessageW(dialog, WM_CLOSE, 0, 0); }, IDCANCEL},
        {"nobody answers", EndingProc, [](HWND) {}, IDCANCEL},
        {"procedure ignores cancel", StubbornProc, [](HWND) {}, IDCANCEL},
        {"posted command", EndingProc,
         [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }, IDOK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        // SetUp ran once for all the cases, so commands of the previous case would otherwise
        // remain.
        g_listSeen.clear();
        EXPECT_EQ(Run(c.m_pfnAct, c.m_pfnProc), c.m_nResult);
        ASSERT_FALSE(Commands().empty());
        EXPECT_EQ(LOWORD(Commands().back().m_wParam), c.m_nResult);
    }
}

TEST_F(DialogTest, DialogEndedDuringInitialisationIsNotDriven)
{
    bool driven = false;
    // The driver is installed, but the dialog is already over when WM_INITDIALOG returns, so the
    // driver must not be called.
    EXPECT_EQ(Run([&driven](HWND) { driven = true; }, EndsAtInitProc), 7);
    EXPECT_FALSE(driven);
}

TEST_F(DialogTest, UnknownTemplateOrNoProcedureFails)
{
    // An unregistered number, a template given by name and a missing procedure all give -1, which
    // cannot be mistaken for a button's id.
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(4712), nullptr, EndingProc, 0), -1);
    EXPECT_EQ(DialogBoxParamW(nullptr, u"named", nullptr, EndingProc, 0), -1);
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kTemplateId), nullptr, nullptr, 0), -1);
    EXPECT_FALSE(EndDialog(nullptr, 1));
}
