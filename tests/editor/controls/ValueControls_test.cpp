// Typed value edits, choice combos and check boxes of a dialog, driven by the messages a user's
// typing, pasting, clicking and choosing sends; the bound record fields are checked after each.
#include "editor/controls/Combo.h"
#include "editor/controls/EditVal.h"
#include "editor/controls/Slider.h"
#include "tests/editor/controls/ControlsTest.h"
#include "tests/support/DialogActions.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {

const ChoiceList THREE_CHOICES = { "あ", "い", "う" };

// What the value dialog edits.
struct Values {
    int8_t   c = 0;
    uint8_t  u = 0;
    int16_t  s = 0;
    int32_t  i = 0;
    double   d = 0;
    int32_t  choice = 0;        // fixed choices from 0
    int16_t  listChoice = 1;    // run-time choices from 1
    int32_t  tableChoice = 10;  // the values 10, 20, 40
    uint8_t  byteChoice = 0;    // fixed choices from 0
    int8_t   checkChar = 0;
    uint8_t  checkByte = 0;
    int32_t  checkInt = 0;
    int32_t  level = 120;       // the slider's, 0 .. 255
};

// A modeless dialog following the dialog pattern: a changed control is stored into the record
// at once.
class cValueDlg final : public cDlg {
public:
    cValueDlg(Values* lpValues, int nIntMin = 0) : cDlg(IDD_VALUES, nullptr, 1, &g_WindowList)
    {
        Bind(m_vChar, IDC_EDIT_CHAR, &lpValues->c, (int8_t)-128, (int8_t)127, IDC_SPIN_CHAR, (int8_t)1);
        Bind(m_vByte, IDC_EDIT_UCHAR, &lpValues->u, (uint8_t)0, (uint8_t)255, IDC_SPIN_UCHAR, (uint8_t)1);
        Bind(m_vShort, IDC_EDIT_SHORT, &lpValues->s, (int16_t)-32768, (int16_t)32767);
        Bind(m_vInt, IDC_EDIT_INT, &lpValues->i, nIntMin, 100, IDC_SPIN_INT, 5);
        Bind(m_vDouble, IDC_EDIT_DOUBLE, &lpValues->d, 0.0, 9.9, IDC_SPIN_DOUBLE, 0.1);
        Bind(m_vCombo, IDC_COMBO_ARRAY, &lpValues->choice, &THREE_CHOICES, 0);
        m_vNames = { "one", "two", "three", "four" };
        Bind(m_vShortCombo, IDC_COMBO_LIST, &lpValues->listChoice, &m_vNames, 1);
        m_vTable = { 10, 20, 40 };
        Bind(m_vCombo, IDC_COMBO_TABLE, &lpValues->tableChoice, &THREE_CHOICES, &m_vTable);
        Bind(m_vByteCombo, IDC_COMBO_BYTE, &lpValues->byteChoice, &THREE_CHOICES, 0);
        Bind(m_vCheckChar, IDC_CHECK_CHAR, &lpValues->checkChar);
        Bind(m_vCheckByte, IDC_CHECK_UCHAR, &lpValues->checkByte);
        Bind(m_vCheckInt, IDC_CHECK_INT, &lpValues->checkInt);
        Bind(m_vSlider, IDC_SLIDER, &lpValues->level, 0, 255, 30, 1, IDC_SLIDER_BUDDY);
    }

    cCtrlCombo<int16_t>& ShortCombo()   { return m_vShortCombo[0].m_Ctrl; }
    cCtrlCombo<uint8_t>& ByteCombo()    { return m_vByteCombo[0].m_Ctrl; }
    cCtrlEditVal<int32_t>& IntEdit()    { return m_vInt[0].m_Ctrl; }
    cVector<std::string>    m_vNames;

private:
    cVector<cgEditVal<int8_t>>  m_vChar;
    cVector<cgEditVal<uint8_t>> m_vByte;
    cVector<cgEditVal<int16_t>> m_vShort;
    cVector<cgEditVal<int32_t>> m_vInt;
    cVector<cgEditVal<double>>  m_vDouble;
    cVector<cgCombo<int32_t>>   m_vCombo;
    cVector<cgCombo<int16_t>>   m_vShortCombo;
    cVector<cgCombo<uint8_t>>   m_vByteCombo;
    cVector<int32_t>            m_vTable;
    cVector<cgCheck<int8_t>>    m_vCheckChar;
    cVector<cgCheck<uint8_t>>   m_vCheckByte;
    cVector<cgCheck<int32_t>>   m_vCheckInt;

public:
    cVector<cgSlider>           m_vSlider;
};

class ValueControls : public testing::Test {
protected:
    void Open(int nIntMin = 0)
    {
        m_lpDialog = new cValueDlg(&m_Values, nIntMin);
        m_lpDialog->Create(0, SW_HIDE);
        m_hDlg = m_lpDialog->GetHandle();
        ASSERT_NE(m_hDlg, nullptr);
    }
    void TearDown() override            { SafeDelete(m_lpDialog); }

    HWND Item(int id) const             { return GetDlgItem(m_hDlg, id); }
    std::string Text(int id) const      { return ItemText(m_hDlg, id); }
    // The user selects the whole text and types the characters, one key at a time.
    void Type(int id, const char* text)
    {
        SendMessageA(Item(id), EM_SETSEL, 0, -1);
        for (const char* p = text; *p; ++p) SendMessageA(Item(id), WM_CHAR, (unsigned char)*p, 1);
    }
    void Erase(int id)
    {
        SendMessageA(Item(id), EM_SETSEL, 0, -1);
        SendMessageA(Item(id), WM_CHAR, VK_BACK, 1);
    }
    void LeaveEdit(int id)
    {
        SendMessageA(m_hDlg, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), (LPARAM)Item(id));
    }
    void ClickSpin(int spinId, int delta)
    {
        NMUPDOWN notify = {};
        notify.hdr = { Item(spinId), (UINT_PTR)spinId, (UINT)UDN_DELTAPOS };
        notify.iDelta = delta;
        SendMessageA(m_hDlg, WM_NOTIFY, spinId, (LPARAM)&notify);
    }
    void Choose(int id, int row)        { ::Choose(m_hDlg, id, row); }
    int Row(int id) const               { return ComboPos(m_hDlg, id); }

    Values     m_Values;
    cValueDlg* m_lpDialog = nullptr;
    HWND       m_hDlg = nullptr;
};

struct TypedCase {
    int         nId;
    const char* lpTyped;
    const char* lpShown;
    double      stored;
    const char* lpLeft;     // shown once the edit is left: what it stores
};

double Stored(const Values& v, int id)
{
    switch (id) {
    case IDC_EDIT_CHAR:   return v.c;
    case IDC_EDIT_UCHAR:  return v.u;
    case IDC_EDIT_SHORT:  return v.s;
    case IDC_EDIT_INT:    return v.i;
    case IDC_EDIT_DOUBLE: return v.d;
    }
    return -1;
}

TEST_F(ValueControls, TypedTextIsFilteredAndKeptWithinTheTypeAndTheRange)
{
    Open(-5);
    const TypedCase cases[] = {
        // signed 8-bit, -128..127
        { IDC_EDIT_CHAR, "100", "100", 100, "100" },
        { IDC_EDIT_CHAR, "300", "127", 127, "127" },
        { IDC_EDIT_CHAR, "-200", "-128", -128, "-128" },
        { IDC_EDIT_CHAR, "1a2", "12", 12, "12" },
        // unsigned 8-bit, 0..255: a minus sign alone stays, a negative number snaps to 0, the
        // fraction of a point is dropped
        { IDC_EDIT_UCHAR, "999", "255", 255, "255" },
        { IDC_EDIT_UCHAR, "-", "-", 0, "0" },
        { IDC_EDIT_UCHAR, "-3", "0", 0, "0" },
        { IDC_EDIT_UCHAR, "7.", "7", 7, "7" },
        // 16-bit: beyond the type's limits before the range applies
        { IDC_EDIT_SHORT, "70000", "32767", 32767, "32767" },
        { IDC_EDIT_SHORT, "-70000", "-32768", -32768, "-32768" },
        // int, -5..100: above the maximum, a lone minus, a negative zero, below the minimum (shown
        // as typed until the edit is left, stored at the minimum)
        { IDC_EDIT_INT, "150", "100", 100, "100" },
        { IDC_EDIT_INT, "-", "-", 0, "0" },
        { IDC_EDIT_INT, "-0", "-0", 0, "0" },
        { IDC_EDIT_INT, "-3", "-3", -3, "-3" },
        { IDC_EDIT_INT, "-9", "-9", -5, "-5" },
        // double, 0.0..9.9 with one decimal: an unfinished decimal stays as typed
        { IDC_EDIT_DOUBLE, "1.5", "1.5", 1.5, "1.5" },
        { IDC_EDIT_DOUBLE, "2.", "2.", 2.0, "2.0" },
        { IDC_EDIT_DOUBLE, "12", "9.9", 9.9, "9.9" },
        { IDC_EDIT_DOUBLE, "x3", "3", 3.0, "3.0" },
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.nId << " typed " << c.lpTyped);
        Type(c.nId, c.lpTyped);
        EXPECT_EQ(Text(c.nId), c.lpShown);
        EXPECT_DOUBLE_EQ(Stored(m_Values, c.nId), c.stored);
        LeaveEdit(c.nId);
        EXPECT_EQ(Text(c.nId), c.lpLeft);
        EXPECT_DOUBLE_EQ(Stored(m_Values, c.nId), c.stored);
    }
}

TEST_F(ValueControls, TheCaretStaysWhereItWasWhenTheTextSnapsToALimit)
{
    Open();
    Type(IDC_EDIT_INT, "15");
    SendMessageA(Item(IDC_EDIT_INT), EM_SETSEL, 1, 1);          // between 1 and 5
    SendMessageA(Item(IDC_EDIT_INT), WM_CHAR, '0', 1);          // 105
    EXPECT_EQ(Text(IDC_EDIT_INT), "100");
    DWORD start = 0, end = 0;
    SendMessageA(Item(IDC_EDIT_INT), EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 2u);
}

// While typing, a value above the maximum is cut at once, one below the minimum waits for the
// edit to be left: every value in range can be typed digit by digit (a frame rate of 30 .. 100).
TEST_F(ValueControls, EveryValueInRangeCanBeTypedDigitByDigit)
{
    Open(30);
    const struct { const char* lpTyped; const char* lpShown; int32_t stored; const char* lpLeft; } cases[] = {
        { "30", "30", 30, "30" },
        { "45", "45", 45, "45" },
        { "4", "4", 30, "30" },
        { "0", "0", 30, "30" },
        { "150", "100", 100, "100" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpTyped);
        Type(IDC_EDIT_INT, c.lpTyped);
        EXPECT_EQ(Text(IDC_EDIT_INT), c.lpShown);
        EXPECT_EQ(m_Values.i, c.stored);
        LeaveEdit(IDC_EDIT_INT);
        EXPECT_EQ(Text(IDC_EDIT_INT), c.lpLeft);
        EXPECT_EQ(m_Values.i, c.stored);
    }
}

TEST_F(ValueControls, AClearedEditStaysEmptyUntilItLosesTheFocus)
{
    Open(-5);
    Type(IDC_EDIT_INT, "42");
    Erase(IDC_EDIT_INT);
    EXPECT_EQ(Text(IDC_EDIT_INT), "");
    EXPECT_EQ(m_Values.i, 0);               // the minimum is not above 0
    LeaveEdit(IDC_EDIT_INT);
    EXPECT_EQ(Text(IDC_EDIT_INT), "0");

    Erase(IDC_EDIT_UCHAR);
    LeaveEdit(IDC_EDIT_UCHAR);
    EXPECT_EQ(Text(IDC_EDIT_UCHAR), "0");
    EXPECT_EQ(m_Values.u, 0);

    // A minimum above 0 is what an empty edit stands for.
    m_lpDialog->IntEdit().SetRange(3, 100);
    Erase(IDC_EDIT_INT);
    EXPECT_EQ(m_Values.i, 3);
    LeaveEdit(IDC_EDIT_INT);
    EXPECT_EQ(Text(IDC_EDIT_INT), "3");
}

void PutTextOnClipboard(HWND hOwner, const char* text)
{
    ASSERT_TRUE(OpenClipboard(hOwner));
    EmptyClipboard();
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
    memcpy(GlobalLock(hText), text, strlen(text) + 1);
    GlobalUnlock(hText);
    SetClipboardData(CF_TEXT, hText);
    CloseClipboard();
}

TEST_F(ValueControls, PastedTextKeepsOnlyItsDigitsAndANumberTooLongForTheTypeIsHeldAtItsLimit)
{
    Open(-5);
    const struct { const char* lpPasted; const char* lpShown; int32_t stored; } cases[] = {
        { "4あx2", "42", 42 },
        { "7.5", "7", 7 },                  // the fraction of a point goes
        { "3000000000", "100", 100 },       // read in 64 bits: above the maximum, not wrapped below 0
        { "-3000000000", "-2147483648", -5 },   // the type's limit, below the minimum until left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpPasted);
        PutTextOnClipboard(m_hDlg, c.lpPasted);
        SendMessageA(Item(IDC_EDIT_INT), EM_SETSEL, 0, -1);
        SendMessageA(Item(IDC_EDIT_INT), WM_PASTE, 0, 0);
        EXPECT_EQ(Text(IDC_EDIT_INT), c.lpShown);
        EXPECT_EQ(m_Values.i, c.stored);
    }
}

TEST_F(ValueControls, TheUpDownStepsTheValueWithinTheRange)
{
    m_Values.i = 98;
    m_Values.u = 252;
    m_Values.d = 1.0;
    Open();
    ClickSpin(IDC_SPIN_INT, 1);             // step 5: 103 is held at 100
    EXPECT_EQ(Text(IDC_EDIT_INT), "100");
    EXPECT_EQ(m_Values.i, 100);
    ClickSpin(IDC_SPIN_INT, -1);
    EXPECT_EQ(m_Values.i, 95);
    ClickSpin(IDC_SPIN_UCHAR, 5);
    EXPECT_EQ(m_Values.u, 255);
    ClickSpin(IDC_SPIN_UCHAR, 1);           // the up arrow at 255 keeps 255
    EXPECT_EQ(m_Values.u, 255);
    ClickSpin(IDC_SPIN_DOUBLE, 3);
    EXPECT_EQ(Text(IDC_EDIT_DOUBLE), "1.3");
    EXPECT_DOUBLE_EQ(m_Values.d, 1.3);
}

TEST_F(ValueControls, TheEditsShowTheRecordWithTheirFormatAndFilterTheirOwnStyle)
{
    m_Values = { -7, 200, -300, 55, 2.4 };
    Open(-5);
    EXPECT_EQ(Text(IDC_EDIT_CHAR), "-7");
    EXPECT_EQ(Text(IDC_EDIT_UCHAR), "200");
    EXPECT_EQ(Text(IDC_EDIT_SHORT), "-300");
    EXPECT_EQ(Text(IDC_EDIT_INT), "55");
    EXPECT_EQ(Text(IDC_EDIT_DOUBLE), "2.4");            // one decimal: the step is 0.1
    EXPECT_FALSE(GetWindowLongA(Item(IDC_EDIT_CHAR), GWL_STYLE) & ES_NUMBER);    // '-' and '.' can be typed
    EXPECT_FALSE(GetWindowLongA(Item(IDC_SPIN_INT), GWL_STYLE) & UDS_SETBUDDYINT);
    m_lpDialog->IntEdit().Enable(0);
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_EDIT_INT)));
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_SPIN_INT)));
}

TEST(NumberText, FullWidthDigitsFromTheInputMethodBecomeOrdinaryOnes)
{
    EXPECT_EQ(FullWidthToAscii("１２．５"), "12.5");
    EXPECT_EQ(FullWidthToAscii("－３あa"), "-3");           // other characters are dropped
    EXPECT_EQ(FullWidthToAscii(""), "");
}

TEST(NumberText, NumbersArePaddedAndDecimalsFollowTheStep)
{
    std::string text;
    NumToStrPad(text, 7, 3);
    EXPECT_EQ(text, "007");
    NumToStr(text, -7, 3, 0, 0);
    EXPECT_EQ(text, "-  7");
    NumToStr(text, 5, 0, 0, 1);
    EXPECT_EQ(text, "+5");
    NumToStrPad(text, 1234, 3);
    EXPECT_EQ(text, "1234");
    const struct { double step; int decimals; } steps[] = { { 0.1, 1 }, { 0.25, 2 }, { 1.5, 1 }, { 0.001, 3 }, { 10, 0 }, { 1.0, 0 } };
    for (const auto& s : steps) EXPECT_EQ(GetDecimals(s.step), s.decimals) << s.step;
    EXPECT_EQ(GetTypeCode<int8_t>(), 0);
    EXPECT_EQ(GetTypeCode<uint8_t>(), 1);
    EXPECT_EQ(GetTypeCode<int16_t>(), 2);
    EXPECT_EQ(GetTypeCode<int32_t>(), 4);
    EXPECT_EQ(GetTypeCode<double>(), 7);
    EXPECT_EQ(GetTypeCode<long long>(), -1);
}

struct ComboCase {
    const char* lpWhat;
    int         nId;
    int32_t     stored;         // the field before the dialog opens
    int         nShownRow;      // the row it selects (-1: none)
    int         nChosenRow;     // the row the user chooses then (-1: none)
    int32_t     after;          // the field after that
};

int32_t ComboField(const Values& v, int id)
{
    return id == IDC_COMBO_ARRAY ? v.choice : id == IDC_COMBO_LIST ? v.listChoice : v.tableChoice;
}

TEST_F(ValueControls, ACombosRowStandsForItsPositionFromTheMinimumOrForItsTableValue)
{
    const ComboCase cases[] = {
        { "fixed choices from 0", IDC_COMBO_ARRAY, 1, 1, 2, 2 },
        // Wine keeps a combo's old selection when asked for a row it lacks; the control clears it.
        { "a value without a row keeps its value", IDC_COMBO_ARRAY, 3, -1, -1, 3 },
        { "run-time choices from 1", IDC_COMBO_LIST, 1, 0, 3, 4 },
        { "a conversion table", IDC_COMBO_TABLE, 20, 1, 2, 40 },
        { "a value the table lacks", IDC_COMBO_TABLE, 30, -1, 0, 10 },
    };
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(c.lpWhat);
        m_Values = Values();
        if (c.nId == IDC_COMBO_ARRAY) m_Values.choice = c.stored;
        if (c.nId == IDC_COMBO_LIST) m_Values.listChoice = (int16_t)c.stored;
        if (c.nId == IDC_COMBO_TABLE) m_Values.tableChoice = c.stored;
        Open();
        EXPECT_EQ(Row(c.nId), c.nShownRow);
        if (c.nChosenRow >= 0) Choose(c.nId, c.nChosenRow);
        // Another control's change stores every control: a combo without a row leaves its field.
        Type(IDC_EDIT_INT, "7");
        EXPECT_EQ(ComboField(m_Values, c.nId), c.after);
        SafeDelete(m_lpDialog);
    }
}

TEST_F(ValueControls, NewChoicesKeepTheChosenValueAndANewMinimumRaisesTheField)
{
    m_Values.listChoice = 3;
    Open();
    m_lpDialog->m_vNames = { "uno", "dos", "tres" };
    m_lpDialog->ShortCombo().SetChoiceList(&m_lpDialog->m_vNames);
    EXPECT_EQ(Row(IDC_COMBO_LIST), 2);
    char text[16] = {};
    SendMessageA(Item(IDC_COMBO_LIST), CB_GETLBTEXT, 2, (LPARAM)text);
    EXPECT_STREQ(text, "tres");

    m_lpDialog->m_vNames.resize(1);          // a shorter list: the selection is kept inside it
    m_lpDialog->ShortCombo().Refill();
    EXPECT_EQ(Row(IDC_COMBO_LIST), 0);

    m_lpDialog->m_vNames = { "a", "b", "c", "d", "e", "f" };
    m_lpDialog->ShortCombo().Refill();
    Choose(IDC_COMBO_LIST, 2);
    EXPECT_EQ(m_Values.listChoice, 3);
    m_lpDialog->ShortCombo().SetMin(5);      // 3 is below the new minimum
    EXPECT_EQ(m_Values.listChoice, 5);
    EXPECT_EQ(Row(IDC_COMBO_LIST), 2);       // the same row now stands for 7
    EXPECT_EQ(m_lpDialog->ShortCombo().GetCurData(), 7);
}

// A new minimum is compared with the field's value as a number, whatever the field's type: a byte
// holding 200 is not below -1 (which, taken as a byte, would be 255 and raise the field to it).
TEST_F(ValueControls, ANewMinimumIsComparedWithTheFieldAsANumberNotInTheFieldsType)
{
    const struct { int value, min, after; } cases[] = { { 200, -1, 200 }, { 2, 3, 3 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        m_Values = Values();
        m_Values.byteChoice = (uint8_t)c.value;
        Open();
        m_lpDialog->ByteCombo().SetMin(c.min);
        EXPECT_EQ(m_Values.byteChoice, c.after);
        SafeDelete(m_lpDialog);
    }
}

struct CheckCase {
    int     nId;
    int     nInitial;
    UINT    nState;         // the state the user leaves
    int32_t stored;
};

int32_t CheckField(const Values& v, int id)
{
    return id == IDC_CHECK_CHAR ? v.checkChar : id == IDC_CHECK_UCHAR ? v.checkByte : v.checkInt;
}

TEST_F(ValueControls, ACheckBoxStoresItsStateInItsFieldsOwnWidth)
{
    const CheckCase cases[] = {
        { IDC_CHECK_CHAR, 0, BST_CHECKED, 1 },
        { IDC_CHECK_CHAR, 1, BST_INDETERMINATE, 2 },
        { IDC_CHECK_UCHAR, 1, BST_UNCHECKED, 0 },
        { IDC_CHECK_UCHAR, 0, BST_CHECKED, 1 },
        { IDC_CHECK_INT, 0, BST_CHECKED, 1 },
        { IDC_CHECK_INT, 1, BST_UNCHECKED, 0 },
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.nId << " from " << c.nInitial);
        m_Values = Values();
        m_Values.checkChar = (int8_t)c.nInitial;
        m_Values.checkByte = (uint8_t)c.nInitial;
        m_Values.checkInt = c.nInitial;
        Open();
        EXPECT_EQ(IsDlgButtonChecked(m_hDlg, c.nId), (UINT)c.nInitial);
        // Clicks until the box shows the state, as a user would.
        for (int click = 0; click < 3 && IsDlgButtonChecked(m_hDlg, c.nId) != c.nState; ++click)
            SendMessageA(Item(c.nId), BM_CLICK, 0, 0);
        ASSERT_EQ(IsDlgButtonChecked(m_hDlg, c.nId), c.nState);
        EXPECT_EQ(CheckField(m_Values, c.nId), c.stored);
        SafeDelete(m_lpDialog);
    }
}

// The thumb is dragged: the buddy follows it, the value waits for the dialog to store its controls.
TEST_F(ValueControls, ASliderShowsItsPositionInTheBuddyAndStoresItOnlyWithTheControls)
{
    Open();
    HWND hSlider = Item(IDC_SLIDER);
    EXPECT_EQ(SendMessageA(hSlider, TBM_GETPOS, 0, 0), 120);
    EXPECT_EQ(Text(IDC_SLIDER_BUDDY), "120");
    for (int pos : { 200, 300, -4 }) {
        SendMessageA(hSlider, TBM_SETPOS, TRUE, pos);
        SendMessageA(m_hDlg, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, pos), (LPARAM)hSlider);
    }
    EXPECT_EQ(Text(IDC_SLIDER_BUDDY), "0");
    SendMessageA(hSlider, TBM_SETPOS, TRUE, 300);
    SendMessageA(m_hDlg, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), (LPARAM)hSlider);
    EXPECT_EQ(Text(IDC_SLIDER_BUDDY), "255");
    EXPECT_EQ(m_Values.level, 120);
    m_lpDialog->CtrlsToData();
    EXPECT_EQ(m_Values.level, 255);
    m_Values.level = 7;
    m_lpDialog->DataToCtrls();
    EXPECT_EQ(SendMessageA(hSlider, TBM_GETPOS, 0, 0), 7);
    EXPECT_EQ(Text(IDC_SLIDER_BUDDY), "7");
    EnableCtrl(m_lpDialog->m_vSlider, IDC_SLIDER, 0);
    EXPECT_FALSE(IsWindowEnabled(hSlider));
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_SLIDER_BUDDY)));
}

} // namespace

namespace {

// A dialog's members go before its window is destroyed: a control that goes gives its item the
// item's own procedure back, so the item's last messages never reach the control.
TEST(ControlLife, AControlThatGoesBeforeItsItemGivesTheItemItsProcedureBack)
{
    cDlg dialog(IDD_VALUES, nullptr, 1, &g_WindowList);
    dialog.Create(0, SW_HIDE);
    HWND hEdit = GetDlgItem(dialog.GetHandle(), IDC_EDIT_INT);
    LONG_PTR own = GetWindowLongPtrA(hEdit, GWLP_WNDPROC);
    {
        int32_t value = 5;
        cgEditVal<int32_t> group;
        group.SetParam(IDC_EDIT_INT, &value, 0, 100);
        group.Attach(&dialog);
        EXPECT_NE(GetWindowLongPtrA(hEdit, GWLP_WNDPROC), own);
        EXPECT_NE(GetPropA(hEdit, "CTRL_EDITVAL_CLASS"), nullptr);
    }
    EXPECT_EQ(GetWindowLongPtrA(hEdit, GWLP_WNDPROC), own);
    EXPECT_EQ(GetPropA(hEdit, "CTRL_EDITVAL_CLASS"), nullptr);
    SendMessageA(hEdit, EM_SETSEL, 1, 1);
    SendMessageA(hEdit, WM_CHAR, 'x', 1);                   // the edit's own procedure takes it
    char text[16] = {};
    GetWindowTextA(hEdit, text, sizeof(text));
    EXPECT_STREQ(text, "5x");
}

} // namespace
