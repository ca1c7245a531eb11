// The record list's rows, selection, editing, clipboard, keys and menu.
#include "editor/controls/List.h"
#include "editor/controls/NumberText.h"
#include <cstring>

namespace {

// Keeps a list box, its selection flags and an optional buffer record in step with records reached
// through virtual operations. Fill rebuilds the rows from the object's state, and Redraw repairs a
// missing selection and sends it again. An edit changes the records, updates the current row and
// buffer, and ends with Fill and then Redraw, because Redraw measures the selection against the
// rows the box holds. The user's own selections travel the other way, through OnSelChange. Keys
// and menu choices arrive as command ids, which RunCommand turns into operations while the list
// has the focus.
const char* const LIST_PROPERTY = "CTRL_LIST_CLASS";
const int NO_ROW = -1;

// Command ids of the list types 1 to 4, in the order cut, copy, paste, new, insert, clear,
// delete; per type the append set (style 0) and the insert set (style 1).
const WORD ACCEL_IDS[4][2][7] = {
    { { ID_LIST1_CUT, ID_LIST1_COPY, ID_LIST1_PASTE, ID_LIST1_NEW, 0, ID_LIST1_CLEAR, 0 },
      { ID_LIST1_CUT, ID_LIST1_COPY, ID_LIST1_PASTE, 0, ID_LIST1_INSERT, 0, ID_LIST1_DELETE } },
    { { ID_LIST2_CUT, ID_LIST2_COPY, ID_LIST2_PASTE, ID_LIST2_NEW, 0, ID_LIST2_CLEAR, 0 },
      { ID_LIST2_CUT, ID_LIST2_COPY, ID_LIST2_PASTE, 0, ID_LIST2_INSERT, 0, ID_LIST2_DELETE } },
    { { ID_LIST3_CUT, ID_LIST3_COPY, ID_LIST3_PASTE, ID_LIST3_NEW, 0, ID_LIST3_CLEAR, 0 },
      { ID_LIST3_CUT, ID_LIST3_COPY, ID_LIST3_PASTE, 0, ID_LIST3_INSERT, 0, ID_LIST3_DELETE } },
    { { ID_LIST4_CUT, ID_LIST4_COPY, ID_LIST4_PASTE, ID_LIST4_NEW, 0, ID_LIST4_CLEAR, 0 },
      { ID_LIST4_CUT, ID_LIST4_COPY, ID_LIST4_PASTE, 0, ID_LIST4_INSERT, 0, ID_LIST4_DELETE } },
};
// Slot 3 is zero in both styles, so no menu id leads to New. A zero marks an operation the list
// does not answer.
const WORD MENU_IDS[4][2][7] = {
    { { IDM_LIST1_CUT, IDM_LIST1_COPY, IDM_LIST1_PASTE, 0, 0, IDM_LIST1_CLEAR, 0 },
      { IDM_LIST1_CUT, IDM_LIST1_COPY, IDM_LIST1_PASTE, 0, IDM_LIST1_INSERT, 0, IDM_LIST1_DELETE } },
    { { IDM_LIST2_CUT, IDM_LIST2_COPY, IDM_LIST2_PASTE, 0, 0, IDM_LIST2_CLEAR, 0 },
      { IDM_LIST2_CUT, IDM_LIST2_COPY, IDM_LIST2_PASTE, 0, IDM_LIST2_INSERT, 0, IDM_LIST2_DELETE } },
    { { IDM_LIST3_CUT, IDM_LIST3_COPY, IDM_LIST3_PASTE, 0, 0, IDM_LIST3_CLEAR, 0 },
      { IDM_LIST3_CUT, IDM_LIST3_COPY, IDM_LIST3_PASTE, 0, IDM_LIST3_INSERT, 0, IDM_LIST3_DELETE } },
    { { IDM_LIST4_CUT, IDM_LIST4_COPY, IDM_LIST4_PASTE, 0, 0, IDM_LIST4_CLEAR, 0 },
      { IDM_LIST4_CUT, IDM_LIST4_COPY, IDM_LIST4_PASTE, 0, IDM_LIST4_INSERT, 0, IDM_LIST4_DELETE } },
};
const WORD DEFAULT_MENU_IDS[7] = { IDM_LIST1_CUT, IDM_LIST1_COPY, IDM_LIST1_PASTE, 0, IDM_LIST1_INSERT,
                                   IDM_LIST1_CLEAR, IDM_LIST1_DELETE };

// The keys of the seven operations, in the same order: the virtual key and whether Ctrl is needed.
const struct { WPARAM key; int bCtrl; } OPERATION_KEYS[7] = {
    { 'X', 1 }, { 'C', 1 }, { 'V', 1 }, { 'I', 1 }, { 'I', 1 }, { VK_DELETE, 0 }, { VK_DELETE, 0 },
};

} // namespace

cCtrlListBase::cCtrlListBase()
{
    m_nKind = CTRL_LIST;
    // The class gives the menu ids no initial value, unlike the accelerator ids, which start at
    // zero. Until SetMenu succeeds the list therefore answers the type 1 menu commands but no
    // keys.
    memcpy(m_wMenuIds, DEFAULT_MENU_IDS, sizeof(m_wMenuIds));
    m_strTailText.assign(64, '-');
}

// The window property leads WndProc back to this object, so the subclassing has to end before the
// object does.
cCtrlListBase::~cCtrlListBase() { Unsubclass(LIST_PROPERTY); }

LRESULT cCtrlListBase::Send(UINT msg, WPARAM wParam, LPARAM lParam) const
{
    // Without a window every query yields 0, which for a row query looks like row 0; GetCurSel
    // therefore tests the row count first.
    return m_hWnd ? SendMessageA(m_hWnd, msg, wParam, lParam) : 0;
}

BOOL cCtrlListBase::Refuse()
{
    MessageBeep(MB_OK);
    return FALSE;
}

void cCtrlListBase::AttachList(cDlg* lpOwner, const ListParam& p)
{
    cCtrl::Attach(lpOwner, p.wId);
    m_cParam = p;
    m_cParam.nMode = 1;
    if (p.bMulti) {
        int rows = Rows();
        if (rows > 0) m_vSel.resize((size_t)rows);
    }
    RemoveStyle(LBS_SORT);
    Subclass(LIST_PROPERTY, WndProc);
    // With no minimum and no trailing row the list can become empty, so having no selection must
    // be permitted whatever the caller asked for.
    if (m_cParam.nMinCount <= 0 && !m_cParam.bTail) m_cParam.bAllowNoSel = 1;
    m_nCurRow = m_nSavedCurRow = m_nAnchorRow = NO_ROW;
    m_nTopRow = 0;
    // Runs before the box has rows: what counts here is the current row, the flag and the loaded
    // buffer, which Fill then applies to the new rows.
    if (RecordCount() > 0) SetCurSel(0, 1);
    Fill();
    Redraw();
}

LRESULT CALLBACK cCtrlListBase::WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    cCtrlListBase* self = (cCtrlListBase*)GetPropA(hWnd, LIST_PROPERTY);
    // Fetched before the property goes away, so that WM_DESTROY itself still reaches the original
    // procedure at the end.
    WNDPROC saved = self ? self->m_lpSavedProc : DefWindowProcA;
    if (self && msg == WM_DESTROY) {
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)saved);
        RemovePropA(hWnd, LIST_PROPERTY);
    } else if (self && msg == WM_VSCROLL) {
        // Read before the list box handles the message, so it is the position left by the previous
        // scroll step; the SB_ENDSCROLL message closing a scroll records the final one. Fill and
        // Redraw return to this row.
        self->m_nTopRow = (int)SendMessageA(hWnd, LB_GETTOPINDEX, 0, 0);
    }
    return CallWindowProcA(saved, hWnd, msg, wParam, lParam);
}

void cCtrlListBase::Fill()
{
    int count = RecordCount(), first = m_cParam.nFirstShown;
    // The width is that of the highest number shown, so the numbers line up: with 14 records and
    // the first 2 hidden, the numbers run from 1 to 12 and take two characters.
    int width = m_cParam.bNumbering ? CountDigits(count - first > 0 ? count - first : 0) : 0;
    // Resetting also drops the box's selection and scroll position, which is why the rest of the
    // state is sent again after the rows.
    Send(LB_RESETCONTENT);
    for (int i = first; i < count; ++i) {
        std::string text;
        RowText(text, i);
        if (m_cParam.bNumbering) {
            std::string number;
            NumToStrPad(number, i - first + 1, width);
            text = number + " " + text;
        }
        Send(LB_ADDSTRING, 0, (LPARAM)text.c_str());
    }
    if (m_cParam.bTail) Send(LB_ADDSTRING, 0, (LPARAM)m_strTailText.c_str());
    Send(LB_SETTOPINDEX, (WPARAM)m_nTopRow);
    if (m_cParam.bMulti) {
        for (int j = 0; j < m_vSel.Count(); ++j) Send(LB_SETSEL, (WPARAM)m_vSel[(size_t)j], j);
        Send(LB_SETCARETINDEX, (WPARAM)m_nCurRow);
        Send(LB_SETANCHORINDEX, (WPARAM)m_nAnchorRow);
    } else {
        Send(LB_SETCURSEL, (WPARAM)m_nCurRow);
    }
}

// Where a selection is required, restores one before sending the state to the list box. It counts
// the rows actually in the box, so Fill must have run after any change of the records.
void cCtrlListBase::Redraw()
{
    if (m_cParam.bMulti) {
        if (!m_cParam.bAllowNoSel) {
            int rows = GetCount();
            if (m_vSel.Count() > rows) {
                m_vSel.resize((size_t)rows);
                if (m_vPrevSel.Count() > rows) m_vPrevSel.resize((size_t)rows);
                if (!CountSelected(m_vSel) && m_vSel.Count()) {
                    m_vSel[0] = 1;
                    m_nCurRow = 0;
                }
            }
            if (!CountSelected(m_vSel)) {
                // Equal lengths mean the flags still describe the same number of rows, so the
                // selection last shown can come back. Otherwise the old flags no longer fit and
                // row 0 is taken.
                if (m_vSel.Count() == m_vPrevSel.Count()) {
                    m_vSel.Assign(m_vPrevSel);
                    m_nCurRow = m_nSavedCurRow;
                    if (!CountSelected(m_vSel) && m_vSel.Count()) m_vSel[0] = 1;
                } else {
                    if (!m_vSel.Count()) m_vSel.resize(1);
                    m_vSel[0] = 1;
                    m_nCurRow = 0;
                }
                m_nAnchorRow = m_nCurRow;
            }
        }
        for (int i = 0; i < m_vSel.Count(); ++i) Send(LB_SETSEL, (WPARAM)m_vSel[(size_t)i], i);
        Send(LB_SETANCHORINDEX, (WPARAM)m_nAnchorRow);
        Send(LB_SETCARETINDEX, (WPARAM)m_nCurRow);
        // The scroll position goes last, because selecting rows can scroll the list box.
        Send(LB_SETTOPINDEX, (WPARAM)m_nTopRow);
        // Remembers the selection just shown, as the one to fall back on when a later change
        // leaves no row selected.
        m_vPrevSel.Assign(m_vSel);
    } else {
        if (!m_cParam.bAllowNoSel) {
            if (m_nCurRow == NO_ROW) m_nCurRow = m_nSavedCurRow == NO_ROW ? 0 : m_nSavedCurRow;
            if (m_nCurRow >= GetCount()) m_nCurRow = 0;
        }
        Send(LB_SETCURSEL, (WPARAM)m_nCurRow);
        Send(LB_SETTOPINDEX, (WPARAM)m_nTopRow);
    }
    m_nSavedCurRow = m_nCurRow;
    Send(WM_SETREDRAW, TRUE);
    if (m_hWnd) InvalidateRect(m_hWnd, nullptr, TRUE);
}

// In a multiple-selection list this adds the row to the selection and leaves the other flags
// alone; SelectOnly and SelectNext clear them beforehand.
void cCtrlListBase::SetCurSel(int nRow, int bLoad)
{
    m_nCurRow = nRow;
    if (m_nCurRow == NO_ROW && !m_cParam.bAllowNoSel) m_nCurRow = 0;
    // The unsigned comparison catches negative rows as well as rows past the end. The trailing row
    // counts as valid here.
    if ((unsigned)m_nCurRow >= (unsigned)Rows()) m_nCurRow = NO_ROW;
    if (bLoad) LoadCur();
    if (m_cParam.bMulti) {
        if ((unsigned)m_nCurRow < (unsigned)m_vSel.Count()) m_vSel[(size_t)m_nCurRow] = 1;
        else m_nCurRow = m_vSel.Count() - 1;
        Send(LB_SETSEL, 1, m_nCurRow);
        Send(LB_SETCARETINDEX, (WPARAM)m_nCurRow);
        Send(LB_SETANCHORINDEX, (WPARAM)m_nCurRow);
        m_nAnchorRow = m_nCurRow;
    } else {
        Send(LB_SETCURSEL, (WPARAM)m_nCurRow);
    }
}

void cCtrlListBase::SelectOnly(int nRow, int bLoad)
{
    if (m_cParam.bMulti) {
        m_nCurRow = m_nAnchorRow = NO_ROW;
        Send(LB_SETCARETINDEX, (WPARAM)NO_ROW);
        Send(LB_SETANCHORINDEX, (WPARAM)NO_ROW);
        for (int i = 0; i < m_vSel.Count(); ++i) {
            m_vSel[(size_t)i] = 0;
            Send(LB_SETSEL, 0, i);
        }
    }
    SetCurSel(nRow, bLoad);
}

void cCtrlListBase::SelectNext(int bLoad)
{
    if (m_cParam.bMulti) {
        m_vSel.Fill(0);
        // After an insert at row 3 the displaced record stands at row 4. Making row 4 current puts
        // the next insert behind the new record instead of before it.
        m_vSel.At(m_nCurRow + 1) = 1;
    }
    SetCurSel(m_nCurRow + 1, bLoad);
}

// Asks the list box, not m_nCurRow. In a multiple selection the caret row counts only while its
// flag is set, so a caret on a deselected row gives NO_ROW although other rows may be selected.
int cCtrlListBase::GetCurSel() const
{
    if (GetCount() <= 0) return NO_ROW;
    if (!m_cParam.bMulti) return (int)Send(LB_GETCURSEL);
    int caret = GetCaretIndex();
    return (unsigned)caret < (unsigned)m_vSel.Count() && m_vSel[(size_t)caret] ? caret : NO_ROW;
}

int cCtrlListBase::GetCurIndex() const
{
    int row = GetCurSel();
    if (row == NO_ROW || IsTailRow(row)) return NO_ROW;
    return m_cParam.nFirstShown + row;
}

BOOL cCtrlListBase::IsTailRow(int nRow) const
{
    // With 5 records of which the first 2 are hidden, rows 0 to 2 show records and row 3 is the
    // trailing row, since 3 + 2 equals the record count.
    return m_cParam.bTail && nRow + m_cParam.nFirstShown == RecordCount();
}

int cCtrlListBase::GetCount() const { return (int)Send(LB_GETCOUNT); }

int cCtrlListBase::GetCaretIndex() const { return (int)Send(LB_GETCARETINDEX); }

int cCtrlListBase::GetAnchorIndex() const { return (int)Send(LB_GETANCHORINDEX); }

int cCtrlListBase::CountSelected(const cVector<int>& flags) const
{
    int count = 0;
    for (int flag : flags) count += flag ? 1 : 0;
    return count;
}

void cCtrlListBase::LoadCur()
{
    // On the trailing row or with no row the buffer keeps its contents; callers that need it
    // emptied call BlankBuffer or DefaultBuffer themselves.
    if (m_nCurRow == NO_ROW || !HasBuffer() || !IsRecordRow(m_nCurRow)) return;
    LoadBuffer(m_cParam.nFirstShown + m_nCurRow);
}

BOOL cCtrlListBase::OnSelChange()
{
    m_nTopRow = (int)Send(LB_GETTOPINDEX);
    if (m_cParam.bMulti) {
        int rows = GetCount();
        m_vSel.resize((size_t)(rows > 0 ? rows : 0));
        // Both flag vectors get the same length, which Redraw needs before it will restore the
        // earlier selection.
        m_vPrevSel.resize((size_t)(rows > 0 ? rows : 0));
        // LB_GETSEL reports an error as -1, so only a positive result counts as selected.
        for (int i = 0; i < rows; ++i) m_vSel[(size_t)i] = Send(LB_GETSEL, i) > 0 ? 1 : 0;
        m_nCurRow = GetCaretIndex();
        m_nAnchorRow = GetAnchorIndex();
        // Ctrl+click can leave the caret on a row it has just deselected. The buffer should show a
        // selected record, so the first selected row becomes current; if there is none, the caret
        // row stays.
        if (HasBuffer() && (unsigned)m_nCurRow < (unsigned)m_vSel.Count() && !m_vSel[(size_t)m_nCurRow]) {
            for (int i = 0; i < m_vSel.Count(); ++i) {
                if (!m_vSel[(size_t)i]) continue;
                m_nCurRow = i;
                Send(LB_SETCARETINDEX, (WPARAM)i);
                Send(LB_SETANCHORINDEX, (WPARAM)i);
                break;
            }
        }
    } else {
        m_nCurRow = GetCurSel();
    }
    // No record stands behind the trailing row, so the buffer gets the blank record instead of
    // keeping the values of the row left before.
    if (!IsRecordRow(m_nCurRow)) {
        BlankBuffer();
        Fill();
        return FALSE;
    }
    LoadBuffer(m_cParam.nFirstShown + m_nCurRow);
    Fill();
    return TRUE;
}

BOOL cCtrlListBase::SelectAtPoint(POINT ptScreen)
{
    if (!HitTest(ptScreen)) return FALSE;
    // The list's own hit test: rows are as high as the list box draws them. A point on the
    // border counts as the nearest row inside.
    POINT pt = ptScreen;
    ScreenToClient(m_hWnd, &pt);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    pt.x = pt.x < 0 ? 0 : pt.x >= client.right ? client.right - 1 : pt.x;
    pt.y = pt.y < 0 ? 0 : pt.y >= client.bottom ? client.bottom - 1 : pt.y;
    // The low word of the answer is the nearest row and the high word is nonzero for a point
    // outside the client area.
    LRESULT hit = Send(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
    m_nTopRow = (int)Send(LB_GETTOPINDEX);
    int row = (int)LOWORD(hit), rows = GetCount();
    if (m_cParam.nMode != 1 || HIWORD(hit) || row < 0 || row >= rows) return FALSE;
    if (m_cParam.bMulti) {
        Send(LB_SETANCHORINDEX, (WPARAM)row);
        Send(LB_SETCARETINDEX, (WPARAM)row);
        m_vSel.resize((size_t)rows);
        m_vPrevSel.resize((size_t)rows);
        // A right click inside the selection keeps all of it, so the menu command acts on every
        // selected row; a click on an unselected row replaces the selection.
        if (m_vSel[(size_t)row]) {
            Send(LB_SETSEL, 1, row);
        } else {
            m_vSel.Fill(0);
            m_vSel[(size_t)row] = 1;
            for (int i = 0; i < rows; ++i) Send(LB_SETSEL, (WPARAM)m_vSel[(size_t)i], i);
        }
    } else {
        Send(LB_SETCURSEL, (WPARAM)row);
    }
    m_nCurRow = row;
    SetFocus(m_hWnd);
    LoadCur();
    return TRUE;
}

BOOL cCtrlListBase::Apply()
{
    // With the trailing row or no row current there is no record to write to, and the buffer is
    // left unsaved.
    if (!IsRecordRow(m_nCurRow)) return FALSE;
    if (HasBuffer()) StoreBuffer(m_cParam.nFirstShown + m_nCurRow);
    Fill();
    Redraw();
    return TRUE;
}

// Only brings the current and anchor rows back into range and refills the box; the buffer is not
// loaded again.
void cCtrlListBase::ShowRecords()
{
    // The records may be others now (a list inside the current record of another list).
    if (m_nCurRow >= Rows()) m_nCurRow = Rows() - 1;
    if (m_nAnchorRow >= Rows()) m_nAnchorRow = m_nCurRow;
    Fill();
}

void cCtrlListBase::OnKillFocus() { Send(LB_SETCURSEL, (WPARAM)m_nCurRow); }

BOOL cCtrlListBase::New()
{
    m_nLastOp = LIST_NEW;
    int n = RecordCount();
    // The maximum counts shown records only: with 2 hidden records and a maximum of 99, the vector
    // may hold 101.
    if ((unsigned)n >= (unsigned)(m_cParam.nFirstShown + m_cParam.nMaxCount)) return Refuse();
    int rowsBefore = GetCount();
    InsertDefault(n);
    // The new record takes the place of the trailing row. With 5 records and a trailing row the
    // box had 6 rows, so the record appears in row 5.
    m_nCurRow = rowsBefore - (m_cParam.bTail ? 1 : 0);
    LoadCur();
    // The new record alone is selected: an edit, clear or cut next must not reach the rows that
    // were selected before.
    if (m_cParam.bMulti) {
        m_vSel.resize((size_t)Rows());
        m_vSel.Fill(0);
        m_vSel[(size_t)m_nCurRow] = 1;
        m_nAnchorRow = m_nCurRow;
    }
    Fill();
    Redraw();
    return TRUE;
}

BOOL cCtrlListBase::Insert()
{
    m_nLastOp = LIST_INSERT;
    m_nCurRow = GetCurSel();
    // With nothing selected the record goes in before the first shown one. On the trailing row the
    // insert position equals the record count, so the record is appended.
    if (m_nCurRow == NO_ROW) m_nCurRow = 0;
    if (RecordCount() >= m_cParam.nFirstShown + m_cParam.nMaxCount) return Refuse();
    InsertDefault(m_cParam.nFirstShown + m_nCurRow);
    LoadCur();
    if (m_cParam.bMulti) {
        // The flags are not shifted: the selected row number stays selected and now shows the new
        // record. TakeBackInsert relies on this and drops the last flag again.
        m_vSel.push_back(0);
        m_vPrevSel.push_back(0);
    }
    Fill();
    Redraw();
    return TRUE;
}

// Expects the current row still to be the one Insert filled, since that is the record it erases.
void cCtrlListBase::TakeBackInsert(int nRowBefore)
{
    if (IsRecordRow(m_nCurRow)) EraseRecord(m_cParam.nFirstShown + m_nCurRow);
    // Insert appended a flag to each vector instead of shifting them.
    if (m_cParam.bMulti) {
        if (!m_vSel.empty()) m_vSel.pop_back();
        if (!m_vPrevSel.empty()) m_vPrevSel.pop_back();
    }
    m_nCurRow = nRowBefore;
    if (IsRecordRow(m_nCurRow)) LoadCur();
    else BlankBuffer();
    Fill();
    Redraw();
}

// Refuses at the minimum count. A single-selection list deletes one row, the given or the selected
// one; a multiple-selection list deletes flagged records, and nRow only sets which row is current.
BOOL cCtrlListBase::Delete(int nRow, int bOnlyCurrent)
{
    m_nLastOp = LIST_DELETE;
    int first = m_cParam.nFirstShown, minimum = first + m_cParam.nMinCount;
    if (!m_cParam.bMulti) {
        m_nCurRow = nRow == NO_ROW ? GetCurSel() : nRow;
        if (IsRecordRow(m_nCurRow)) {
            if (RecordCount() <= minimum) return Refuse();
            EraseRecord(first + m_nCurRow);
            // The following record has moved into the same row number and becomes current. After
            // deleting the last record the row before it does: deleting row 2 of 3 leaves row 1
            // current.
            if (first + m_nCurRow < RecordCount()) {
                LoadCur();
            } else {
                --m_nCurRow;
                Send(LB_SETCURSEL, (WPARAM)m_nCurRow);
                if (RecordCount() > first) {
                    LoadCur();
                } else {
                    DefaultBuffer();
                    m_nCurRow = NO_ROW;
                }
            }
        }
        Fill();
        Redraw();
        return TRUE;
    }
    if (nRow != NO_ROW) m_nCurRow = nRow;
    if (RecordCount() <= minimum) return Refuse();
    bool deleted = false;
    // Stops as soon as the minimum is reached, even with flags left: with all 3 records selected
    // and a minimum of 1, the last one stays. After an erase the row is not advanced, because the
    // next record has moved into it.
    for (int row = 0; row < m_vSel.Count() && RecordCount() > minimum;) {
        if ((bOnlyCurrent && row != m_nCurRow) || !IsRecordRow(row) || !m_vSel[(size_t)row]) {
            ++row;
            continue;
        }
        // Keeps the current row on its record while earlier ones go. With rows 1 and 3 of five
        // selected and row 3 current, erasing row 1 makes it row 2; that record is erased next,
        // and the fifth then stands in row 2.
        if (row < m_nCurRow) --m_nCurRow;
        EraseRecord(first + row);
        m_vSel.EraseAt((size_t)row);
        deleted = true;
    }
    if (!deleted) return Refuse();
    for (int i = 0; i < m_vSel.Count(); ++i) m_vSel[(size_t)i] = i == m_nCurRow ? 1 : 0;
    // The separate test for a negative row is needed with hidden records: NO_ROW plus 2 hidden
    // ones gives index 1, which exists but is never shown.
    if ((unsigned)(first + m_nCurRow) < (unsigned)RecordCount() && m_nCurRow >= 0) {
        LoadCur();
    } else {
        DefaultBuffer();
        if (RecordCount() <= first) m_nCurRow = NO_ROW;
    }
    Fill();
    Redraw();
    return TRUE;
}

// The copy is shared before the deletion, so when the minimum count refuses the deletion the
// records are on the clipboard all the same. The operation code is set last because Copy and
// Delete each set their own.
BOOL cCtrlListBase::Cut()
{
    if (!Copy()) return FALSE;
    if (!Delete(NO_ROW, 0)) return FALSE;
    m_nLastOp = LIST_CUT;
    return TRUE;
}

BOOL cCtrlListBase::Copy()
{
    m_nLastOp = LIST_COPY;
    std::vector<int> indices;
    if (!m_cParam.bMulti) {
        m_nCurRow = GetCurSel();
        if (!IsRecordRow(m_nCurRow)) return Refuse();
        indices.push_back(m_cParam.nFirstShown + m_nCurRow);
    } else {
        // Rows are collected from top to bottom, so a paste keeps the list's order whatever order
        // they were selected in.
        for (int row = 0; row < m_vSel.Count(); ++row)
            if (m_vSel[(size_t)row] && IsRecordRow(row)) indices.push_back(m_cParam.nFirstShown + row);
    }
    // Fills this list's own clipboard vector first, since ShareClipboard publishes what that
    // vector holds.
    CopyRecords(indices);
    ShareClipboard();
    return TRUE;
}

BOOL cCtrlListBase::Paste()
{
    m_nLastOp = LIST_PASTE;
    m_nCurRow = GetCurSel();
    if (m_nCurRow == NO_ROW) return Refuse();
    if (RecordCount() >= m_cParam.nFirstShown + m_cParam.nMaxCount) return Refuse();
    if (!TakeFromClipboard()) return Refuse();
    if (ClipboardCount() > 0) {
        // The records go in before the current row, in the order copied, and the first of them
        // becomes current: pasting two at row 2 puts them in rows 2 and 3. On the trailing row
        // they are appended.
        InsertClipboard(m_cParam.nFirstShown + m_nCurRow);
        LoadCur();
    }
    Fill();
    Redraw();
    return TRUE;
}

// Gives the selected records their default values but keeps them in the list, so no count limit
// applies.
BOOL cCtrlListBase::Clear()
{
    m_nLastOp = LIST_CLEAR;
    if (!m_cParam.bMulti) {
        m_nCurRow = GetCurSel();
        if (IsRecordRow(m_nCurRow)) {
            ResetRecord(m_cParam.nFirstShown + m_nCurRow);
            LoadCur();
        }
    } else {
        for (int row = 0; row < m_vSel.Count(); ++row)
            if (m_vSel[(size_t)row] && IsRecordRow(row)) ResetRecord(m_cParam.nFirstShown + row);
        if (IsRecordRow(m_nCurRow)) LoadCur();
    }
    Fill();
    Redraw();
    return TRUE;
}

// Accepts both limits themselves. The current row stays if its record survives; otherwise the
// first shown record becomes current, or none when only hidden records remain.
BOOL cCtrlListBase::SetCount(int nCount)
{
    if (nCount < m_cParam.nMinCount || nCount > m_cParam.nMaxCount) return Refuse();
    int first = m_cParam.nFirstShown, size = first + nCount;
    ResizeRecords(size);
    if ((unsigned)(first + m_nCurRow) < (unsigned)size && m_nCurRow >= 0) {
        LoadCur();
    } else {
        m_nCurRow = 0;
        Send(LB_SETCURSEL, 0);
        if (size > first) {
            LoadCur();
        } else {
            DefaultBuffer();
            m_nCurRow = NO_ROW;
        }
    }
    if (m_cParam.bMulti) {
        // Row numbers may have changed their meaning, so the whole selection is dropped and only
        // the current row is flagged.
        m_vSel.resize((size_t)Rows());
        m_vSel.Fill(0);
        if (m_nCurRow >= 0) m_vSel[(size_t)m_nCurRow] = 1;
    }
    Fill();
    Redraw();
    return TRUE;
}

BOOL cCtrlListBase::SetAccelMenu(int nAccelTable, WORD wMenu, int nStyle, int nType)
{
    // Both steps run before their results are combined, so a failure with the keys does not keep
    // the menu from loading.
    BOOL accel = SetAccel(nAccelTable, nStyle, nType);
    BOOL menu = SetMenu(wMenu, nStyle, nType);
    return accel && menu;
}

BOOL cCtrlListBase::SetAccel(int nAccelTable, int nStyle, int nType)
{
    if (m_lpOwner) m_lpOwner->AddAccelerator(m_hWnd, nAccelTable);
    if (nStyle < 0 || nStyle > 1 || nType < 1 || nType > 4) {
        ErrorBoxECF("アクセラレータのIDが用意されていません！");
        return FALSE;
    }
    SetAccelIds(ACCEL_IDS[nType - 1][nStyle]);
    return TRUE;
}

BOOL cCtrlListBase::SetMenu(WORD wMenu, int nStyle, int nType)
{
    // A menu from LoadMenuA that belongs to no window must be destroyed by its holder. The popup
    // is a part of it and goes with it, so both handles are replaced together.
    if (m_cMenu.hResource) DestroyMenu(m_cMenu.hResource);
    m_cMenu.hResource = LoadMenuA(m_lpOwner ? m_lpOwner->GetInstance() : GetModuleHandleA(nullptr), MAKEINTRESOURCEA(wMenu));
    m_cMenu.hPopup = m_cMenu.hResource ? GetSubMenu(m_cMenu.hResource, 0) : nullptr;
    if (nStyle < 0 || nStyle > 1 || nType < 1 || nType > 4) {
        ErrorBoxECF("ポップアップメニューのIDが用意されていません！");
        return FALSE;
    }
    SetMenuIds(MENU_IDS[nType - 1][nStyle]);
    return TRUE;
}

void cCtrlListBase::SetAccelIds(const WORD (&ids)[7]) { memcpy(m_wAccelIds, ids, sizeof(m_wAccelIds)); }

void cCtrlListBase::SetMenuIds(const WORD (&ids)[7]) { memcpy(m_wMenuIds, ids, sizeof(m_wMenuIds)); }

void cCtrlListBase::DropOperation(ListOperation op)
{
    // Clears the slot in this list's own copies, leaving the shared tables alone. LIST_EDIT lies
    // just past the seven slots and has no command.
    if (op < LIST_EDIT) m_wAccelIds[op] = m_wMenuIds[op] = 0;
}

void cCtrlListBase::OnKeyDown(WPARAM key, LPARAM, int bCtrl)
{
    if (!m_lpOwner || !m_lpOwner->GetHandle()) return;
    for (int slot = 0; slot < 7; ++slot) {
        if (!m_wAccelIds[slot] || (OPERATION_KEYS[slot].bCtrl && !bCtrl) || key != OPERATION_KEYS[slot].key) continue;
        SendMessageA(m_lpOwner->GetHandle(), WM_COMMAND, MAKEWPARAM(m_wAccelIds[slot], 0), 0);
    }
}

BOOL cCtrlListBase::RunOperation(int nSlot)
{
    // The slot numbers follow ListOperation and the order of the id tables; all three must change
    // together.
    switch (nSlot) {
    case 0: return Cut();
    case 1: return Copy();
    case 2: return Paste();
    case 3: return New();
    case 4: return Insert();
    case 5: return Clear();
    case 6: return Delete(NO_ROW, 0);
    }
    return FALSE;
}

BOOL cCtrlListBase::RunCommand(const WORD (&ids)[7], WPARAM wParam)
{
    WORD id = LOWORD(wParam);
    // Id 0 must be turned away, or it would match the first empty slot. The focus decides between
    // lists of the same type, which share their ids.
    if (!id || !m_hWnd || GetFocus() != m_hWnd) return FALSE;
    for (int slot = 0; slot < 7; ++slot)
        if (ids[slot] == id) return RunOperation(slot);
    return FALSE;
}

BOOL cCtrlListBase::OnAccelCommand(WPARAM wParam) { return RunCommand(m_wAccelIds, wParam); }

BOOL cCtrlListBase::OnMenuCommand(WPARAM wParam) { return RunCommand(m_wMenuIds, wParam); }

// A selection change counts as handled whatever row is now current. For other commands the result
// is that of the operation, so a refused one returns 0.
int cCtrlListBase::OnListCommand(WPARAM wParam)
{
    if (LOWORD(wParam) == GetId() && HIWORD(wParam) == LBN_SELCHANGE) {
        OnSelChange();
        return 1;
    }
    return OnAccelCommand(wParam) || OnMenuCommand(wParam);
}

HMENU cCtrlListBase::SelectForMenu(POINT ptScreen)
{
    if (!m_hWnd || !IsWindowEnabled(m_hWnd)) return nullptr;      // a disabled list offers nothing
    if (ptScreen.x == -1 && ptScreen.y == -1) {
        // The menu key: the focused list's current row.
        if (!m_hWnd || GetFocus() != m_hWnd || GetCurSel() == NO_ROW) return nullptr;
        return m_cMenu.hPopup;
    }
    return SelectAtPoint(ptScreen) ? m_cMenu.hPopup : nullptr;
}

BOOL cCtrlListBase::TakeFromClipboard() { return TakeSharedClipboard(); }

std::map<cRecordClipboard::Key, std::shared_ptr<void>>& cRecordClipboard::Slots()
{
    // Created on first use and shared by all record types. Each shared_ptr<void> remembers how to
    // delete the vector it was made from, so replacing a slot destroys the old records correctly.
    static std::map<Key, std::shared_ptr<void>> slots;
    return slots;
}
