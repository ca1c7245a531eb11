// cCtrlList: a list box of a dialog bound to a vector of records (any record type T with a
// default constructor, copy assignment and SetDefault, or std::string). The control edits a
// working copy of the bound vector, shows one row per record through a row-text function,
// optionally numbers the rows and ends them with an empty trailing row ("-" x 64, where a record
// is appended), keeps a single or an extended multiple selection, and copies the current record
// into a buffer record to which the dialog's other controls are bound.
//
// Rows and records: row r shows record (first shown + r); records before the first shown one
// exist but are never shown. Counts (minimum, maximum) are counted from the first shown record.
//
// Editing (cut, copy, paste, new, insert, clear, delete, count) refuses at its limits with a beep
// and the result false. Two styles: the append set of keys (style 0: Ctrl+I appends, Delete
// resets to the defaults; the database pages) and the insert set (style 1: Ctrl+I inserts before
// the current row, Delete deletes; ordered lists). Keys reach a list through its accelerator
// table in modeless windows and through OnKeyDown in modal dialogs; both send the list's command
// ids to the owner, where OnListCommand (through cDlg::ListCommand) runs them while the list has
// the focus; a list given no set has no keys. A right click opens the list's popup menu on the
// row under the cursor.
//
// Clipboard: copied records go to the program's own record clipboard under the list's clipboard
// name (by default one per record type; lists that must not share records get names of their
// own), so they can be pasted into any list of that name, also in a dialog opened later. The
// system clipboard holds the author's text: a record copy never touches it, and what another
// program puts there never reaches a paste. Paste with nothing copied refuses with a beep.
//
// The dialog side (see cDlg): BindList in the constructor, SetAccelMenu in OnInitDialog after
// InitBound, and the command pattern; an item editor is opened with Edit (or InsertItem).
#pragma once
#include "core/ui/Dlg.h"
#include "editor/controls/ListIds.h"
#include "editor/controls/NumberText.h"
#include "model/EdData.h"
#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

// How the list resets its records: through the record's own SetDefault; strings are emptied.
template<class T>
struct cRecordIO {
    static void Reset(T& record)                      { record.SetDefault(); }
};

template<>
struct cRecordIO<std::string> {
    static void Reset(std::string& text)                      { text.clear(); }
};

// The program's own record clipboard: per clipboard name and record type, the records of the
// last copy. It lives as long as the program, so that a window opened later pastes them too.
class cRecordClipboard {
public:
    template<class T>
    static void Put(const std::string& name, const cVector<T>& records)
    {
        Slots()[Key(name, typeid(T))] = std::make_shared<cVector<T>>(records);
    }
    // The records last copied under the name, or none.
    template<class T>
    static const cVector<T>* Find(const std::string& name)
    {
        auto found = Slots().find(Key(name, typeid(T)));
        return found == Slots().end() ? nullptr : static_cast<const cVector<T>*>(found->second.get());
    }
    // Every record of type T copied under any name: what follows a renumbering of what they name.
    template<class T, class Fn>
    static void ForEachRecord(Fn fn)
    {
        for (auto& slot : Slots())
            if (slot.first.second == std::type_index(typeid(T)))
                for (T& record : *static_cast<cVector<T>*>(slot.second.get())) fn(record);
    }

private:
    using Key = std::pair<std::string, std::type_index>;
    static std::map<Key, std::shared_ptr<void>>& Slots();
};

// The record pointer that item dialogs and several windows keep.
struct cRecPtr {
    void* lpRecord = nullptr;
};

// Operation codes of the last list operation.
enum ListOperation { LIST_CUT, LIST_COPY, LIST_PASTE, LIST_NEW, LIST_INSERT, LIST_CLEAR, LIST_DELETE, LIST_EDIT };

// The parameters of a list that do not depend on the record type.
struct ListParam {
    WORD wId;
    int  nMode;                 // 1: the records are in a cVector (the only mode)
    int  bMulti;                // extended multiple selection (the template has LBS_EXTENDEDSEL)
    int  bNumbering;
    int  nMinCount, nMaxCount;
    int  nFirstShown;
    int  bTail;                 // an empty trailing row after the records
    int  bAllowNoSel;
};

// A popup menu loaded from the resources, released with its owner; a copy of a control holds
// none (controls are copied only while their groups are built).
struct cListMenu {
    HMENU hResource = nullptr;  // the loaded menu
    HMENU hPopup = nullptr;     // its first submenu, which the list opens
    cListMenu() = default;
    cListMenu(const cListMenu&) {}
    cListMenu& operator=(const cListMenu&) { return *this; }
    ~cListMenu()                        { if (hResource) DestroyMenu(hResource); }
};

// Everything of the list that does not depend on the record type: rows, selection, keys, menu
// and the editing algorithms, which act on the records through the operations the template
// gives.
class cCtrlListBase : public cCtrl {
public:
    cCtrlListBase();
    cCtrlListBase(const cCtrlListBase&) = default;
    cCtrlListBase& operator=(const cCtrlListBase&) = default;
    ~cCtrlListBase() override;

    void Redraw() override;
    void OnKillFocus() override;
    void OnKeyDown(WPARAM key, LPARAM lParam, int bCtrl) override;
    int  OnListCommand(WPARAM wParam) override;
    int  Apply() override;
    HMENU SelectForMenu(POINT ptScreen) override;
    void ShowRecords() override;

    // Rows and selection.
    void Fill();
    void SetCurSel(int nRow, int bLoad);
    void SelectOnly(int nRow, int bLoad);
    void SelectNext(int bLoad);
    int  GetCurSel() const;
    int  GetCurIndex() const;           // record of the current row; -1 for none and the trailing row
    int  GetCurRow() const              { return m_nCurRow; }
    // The current row shows a record (the one in the buffer; after New in a multiple-selection
    // list the new record is current without being selected).
    bool HasCurrentRecord() const       { return IsRecordRow(m_nCurRow); }
    BOOL IsTailRow(int nRow) const;
    int  GetCount() const;              // rows of the list box
    void LoadCur();
    // Reads the list box's selection after LBN_SELCHANGE; TRUE when a record row is current.
    BOOL OnSelChange();
    // Selects the row under a screen point (right click); the list takes the focus.
    BOOL SelectAtPoint(POINT ptScreen);
    int  CountSelected(const cVector<int>& flags) const;
    int  GetCaretIndex() const;
    int  GetAnchorIndex() const;
    const cVector<int>& Selection() const { return m_vSel; }
    int  GetTopRow() const              { return m_nTopRow; }
    int  GetLastOperation() const       { return m_nLastOp; }

    // Editing.
    BOOL New();
    BOOL Insert();
    // Runs an item editor (edit: nonzero after OK) on a default record inserted before the
    // current row. After OK the row after it is current, so that inserts keep their order;
    // otherwise (cancelled, or no record row current to edit, as in a multiple selection whose
    // cursor row is not selected) the record is taken out again and the list is as it was.
    // -1 when the list is full (a beep, no editor).
    template<class Edit>
    int InsertAndEdit(Edit edit)
    {
        int rowBefore = m_nCurRow;
        if (!Insert()) return -1;
        int result = edit();
        m_nLastOp = LIST_INSERT;
        if (result) {
            SelectNext(1);
        } else {
            TakeBackInsert(rowBefore);
            if (m_lpOwner) m_lpOwner->MarkCommandUnchanged();
        }
        return result;
    }
    BOOL Delete(int nRow, int bOnlyCurrent);
    BOOL Cut();
    BOOL Copy();
    BOOL Paste();
    BOOL Clear();
    BOOL SetCount(int nCount);

    // Keys and popup menu: style 0 (append set) or 1 (insert set), type 1 to 4.
    BOOL SetAccelMenu(int nAccelTable, WORD wMenu, int nStyle, int nType);
    BOOL SetAccel(int nAccelTable, int nStyle, int nType);
    BOOL SetMenu(WORD wMenu, int nStyle, int nType);
    void SetAccelIds(const WORD (&ids)[7]);
    void SetMenuIds(const WORD (&ids)[7]);
    // Takes an operation's key and menu command away (the dialog then handles that menu entry).
    void DropOperation(ListOperation op);
    BOOL OnAccelCommand(WPARAM wParam);
    BOOL OnMenuCommand(WPARAM wParam);
    HMENU GetMenu() const               { return m_cMenu.hPopup; }

    // Takes the records last copied under this list's clipboard name into the list's clipboard
    // vector (what a paste would insert, which an owner may check first); FALSE when there are none.
    BOOL TakeFromClipboard();
    // The name under which this list's records are copied and pasted.
    void SetClipboardName(const std::string& name) { m_strClipboardName = name; }
    const std::string& GetClipboardName() const { return m_strClipboardName; }

protected:
    void AttachList(cDlg* lpOwner, const ListParam& p);
    int  Shown() const                  { return RecordCount() - m_cParam.nFirstShown; }
    int  Rows() const                   { return Shown() + (m_cParam.bTail ? 1 : 0); }
    bool IsRecordRow(int nRow) const    { return nRow >= 0 && nRow < Shown(); }
    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL RunOperation(int nSlot);
    // Takes out the record Insert put in the current row, with the selection flag it added, and
    // makes the row current before the insert current again.
    void TakeBackInsert(int nRowBefore);
    // The operation whose id in the set is the command's, while the list has the focus.
    BOOL RunCommand(const WORD (&ids)[7], WPARAM wParam);
    BOOL Refuse();

    // The record operations of the template.
    virtual int  RecordCount() const = 0;
    virtual void RowText(std::string& text, int nIndex) = 0;
    virtual bool HasBuffer() const = 0;
    virtual void LoadBuffer(int nIndex) = 0;
    virtual void BlankBuffer() = 0;         // the list's blank record
    virtual void DefaultBuffer() = 0;       // the buffer's SetDefault
    virtual void StoreBuffer(int nIndex) = 0;
    virtual void InsertDefault(int nIndex) = 0;
    virtual void EraseRecord(int nIndex) = 0;
    virtual void ResetRecord(int nIndex) = 0;
    virtual void ResizeRecords(int nCount) = 0;
    virtual void CopyRecords(const std::vector<int>& indices) = 0;   // into the clipboard vector
    virtual int  ClipboardCount() const = 0;
    virtual void InsertClipboard(int nIndex) = 0;
    virtual void ShareClipboard() = 0;      // the clipboard vector into the program's record clipboard
    virtual bool TakeSharedClipboard() = 0; // and back; false when nothing was copied under the name

    static LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

    ListParam    m_cParam = {};
    int          m_nCurRow = -1, m_nAnchorRow = -1, m_nSavedCurRow = -1, m_nTopRow = 0;
    cVector<int> m_vSel, m_vPrevSel;        // one flag per row (multiple selection)
    int          m_nLastOp = -1;
    WORD         m_wAccelIds[7] = {};       // none until a set is given: a key sends nothing
    WORD         m_wMenuIds[7];
    cListMenu    m_cMenu;
    std::string  m_strTailText;
    std::string  m_strClipboardName;
};

template<class T>
class cCtrlList final : public cCtrlListBase {
public:
    using Record = T;
    using RowTextFn = void (*)(std::string& text, int nIndex, T* lpRecord);
    struct Param {
        ListParam   cList;
        cVector<T>* lpSource;       // the stored list, or none
        cVector<T>* lpWorking;      // what the list edits and shows
        T*          lpBuffer;       // the current record's copy, or none
        RowTextFn   lpRowText;
    };

    cCtrlList()                         { m_strClipboardName = std::string("Vornelda ") + typeid(T).name(); }

    void Attach(cDlg* lpOwner, const Param& p)
    {
        m_lpSource = p.lpSource;
        m_lpWorking = p.lpWorking;
        m_lpBuffer = p.lpBuffer;
        m_lpRowText = p.lpRowText;
        if (m_lpSource && m_lpWorking) m_lpWorking->Assign(*m_lpSource);
        AttachList(lpOwner, p.cList);
    }
    void DataToCtrl() override
    {
        if (m_lpSource && m_lpWorking) {
            m_lpWorking->Assign(*m_lpSource);
            if (m_lpBuffer) {
                if ((unsigned)GetCurIndex() >= (unsigned)m_lpWorking->Count()) {
                    if (m_cParam.bMulti) SelectOnly(m_lpWorking->Count() - 1, 1);
                    else SetCurSel(m_lpWorking->Count() - 1, 1);
                }
                LoadCur();
            }
        }
        Fill();
    }
    void CtrlToData() override          { if (m_lpSource && m_lpWorking) m_lpSource->Assign(*m_lpWorking); }

    // Opens the item editor D on the current record: D's constructor takes (template id, parent
    // window, host kind, window list, owner control, item mode). Window handling 1 hides, 2
    // disables the listed windows while it runs; the anchor flag places it centred over the list.
    // Returns its end result (0 when no record row is current); on a nonzero result the rows
    // are filled again.
    template<class D>
    int EditItem(D*& lpSlot, int nTemplate, cWindowList* lpWindows, int nWindowMode, int bAnchor)
    {
        if (GetCurIndex() < 0) return 0;
        return RunEditor(lpSlot, lpWindows, nWindowMode, [&] {
            return new (std::nothrow) D((WORD)nTemplate, m_lpOwner, 1, lpWindows, bAnchor ? this : nullptr, bAnchor ? 1 : 0);
        });
    }
    template<class D>
    int Edit(D*& lpSlot, int nTemplate, cWindowList* lpWindows, int nWindowMode, int bAnchor)
    {
        m_nLastOp = LIST_EDIT;
        return EditItem(lpSlot, nTemplate, lpWindows, nWindowMode, bAnchor);
    }
    // The descriptor form: D's constructor takes (template id, parent window, host kind, the
    // caller's edit descriptor, window list, owner list, item mode). The owner list is the
    // override when given, else this list when the item mode is nonzero, else none.
    template<class D, class E>
    int EditItem(D*& lpSlot, WORD wTemplate, E* lpDescriptor, cWindowList* lpWindows, int nHideMode, int nItemMode,
                 cCtrlListBase* lpOverride)
    {
        if (GetCurIndex() < 0) return 0;
        cCtrlListBase* lpOwnerList = lpOverride ? lpOverride : nItemMode ? this : nullptr;
        int mode = lpOverride || nItemMode ? nItemMode : 0;
        return RunEditor(lpSlot, lpWindows, nHideMode, [&] {
            return new (std::nothrow) D(wTemplate, m_lpOwner, 1, lpDescriptor, lpWindows, lpOwnerList, mode);
        });
    }
    // Inserts a default record before the current one and opens the editor on it; a cancelled
    // editor takes the record out again (0). 1 after OK, and at the maximum count (no editor).
    template<class D>
    int InsertItem(D*& lpSlot, int nTemplate, cWindowList* lpWindows, int nWindowMode, int bAnchor)
    {
        int result = InsertAndEdit([&] { return EditItem(lpSlot, nTemplate, lpWindows, nWindowMode, bAnchor); });
        return result < 0 ? 1 : result;
    }

    // The string list: appends one string or a vector of them (without repeats when asked);
    // ClearItems leaves only the records before the first shown one.
    void AddItem(const T& item, int bNoRepeat)
    {
        if (m_lpWorking) {
            if (!bNoRepeat || !Contains(*m_lpWorking, item)) m_lpWorking->push_back(item);
        }
        AfterAdd();
    }
    void AddItems(const cVector<T>& items, int bNoRepeat)
    {
        if (m_lpWorking)
            for (const T& item : items)
                if (!bNoRepeat || !Contains(*m_lpWorking, item)) m_lpWorking->push_back(item);
        AfterAdd();
    }
    void ClearItems()
    {
        if (m_lpWorking && m_lpWorking->Count() > m_cParam.nFirstShown) m_lpWorking->resize((size_t)m_cParam.nFirstShown);
        AfterAdd();
    }

    cVector<T>& Clipboard()             { return m_vClipboard; }
    cVector<T>* Working()               { return m_lpWorking; }

private:
    template<class D, class Make>
    int RunEditor(D*& lpSlot, cWindowList* lpWindows, int nWindowMode, Make make)
    {
        if (lpWindows && nWindowMode == 1) lpWindows->ShowAll(0);
        if (lpWindows && nWindowMode == 2) lpWindows->EnableAll(0);
        SafeDelete(lpSlot);
        lpSlot = make();
        int result = 0;
        if (!lpSlot) {
            OutOfMemory();
        } else {
            result = (int)lpSlot->DoModal(0);
            SafeDelete(lpSlot);
            if (result) {
                Fill();
                Redraw();
            }
        }
        if (lpWindows && nWindowMode == 1) lpWindows->ShowAll(1);
        if (lpWindows && nWindowMode == 2) lpWindows->EnableAll(1);
        return result;
    }
    void AfterAdd()
    {
        OnSelChange();
        Fill();
        Redraw();
    }
    static bool Contains(const cVector<T>& records, const T& item)
    {
        for (const T& record : records)
            if (StrEqual(record, item)) return true;
        return false;
    }

    int  RecordCount() const override   { return m_lpWorking ? m_lpWorking->Count() : 0; }
    void RowText(std::string& text, int nIndex) override
    {
        if (m_lpRowText) m_lpRowText(text, nIndex, &m_lpWorking->At(nIndex));
    }
    bool HasBuffer() const override     { return m_lpBuffer != nullptr; }
    void LoadBuffer(int nIndex) override { if (m_lpBuffer) *m_lpBuffer = m_lpWorking->At(nIndex); }
    void BlankBuffer() override         { if (m_lpBuffer) *m_lpBuffer = m_Blank; }
    void DefaultBuffer() override       { if (m_lpBuffer) cRecordIO<T>::Reset(*m_lpBuffer); }
    void StoreBuffer(int nIndex) override { if (m_lpBuffer) m_lpWorking->At(nIndex) = *m_lpBuffer; }
    void InsertDefault(int nIndex) override { m_lpWorking->InsertAt((size_t)nIndex, T()); }
    void EraseRecord(int nIndex) override { m_lpWorking->EraseAt((size_t)nIndex); }
    void ResetRecord(int nIndex) override { cRecordIO<T>::Reset(m_lpWorking->At(nIndex)); }
    void ResizeRecords(int nCount) override { m_lpWorking->resize((size_t)nCount); }
    void CopyRecords(const std::vector<int>& indices) override
    {
        m_vClipboard.Reset(indices.size());
        for (size_t i = 0; i < indices.size(); ++i) m_vClipboard[i] = m_lpWorking->At(indices[i]);
    }
    int  ClipboardCount() const override { return m_vClipboard.Count(); }
    void InsertClipboard(int nIndex) override
    {
        for (int k = 0; k < m_vClipboard.Count(); ++k) m_lpWorking->InsertAt((size_t)(nIndex + k), m_vClipboard[(size_t)k]);
    }
    void ShareClipboard() override      { cRecordClipboard::Put(m_strClipboardName, m_vClipboard); }
    bool TakeSharedClipboard() override
    {
        const cVector<T>* lpShared = cRecordClipboard::Find<T>(m_strClipboardName);
        if (!lpShared) return false;
        m_vClipboard.Assign(*lpShared);
        return true;
    }

    cVector<T>* m_lpSource = nullptr;
    cVector<T>* m_lpWorking = nullptr;
    T*          m_lpBuffer = nullptr;
    RowTextFn   m_lpRowText = nullptr;
    cVector<T>  m_vClipboard;
    T           m_Blank{};
};

template<class T>
struct cgList {
    cCtrlList<T>                 m_Ctrl;
    typename cCtrlList<T>::Param m_Param = {};
    // List-box id, stored list (or none), working vector, buffer record (or none), multiple
    // selection, row text, numbering, minimum and maximum count, first shown record, trailing
    // row, no selection allowed.
    void SetParam(WORD wId, cVector<T>* lpSource, cVector<T>* lpWorking, T* lpBuffer, int bMulti,
                  typename cCtrlList<T>::RowTextFn lpRowText, int bNumbering, int nMinCount, int nMaxCount,
                  int nFirstShown, int bTail, int bAllowNoSel)
    {
        m_Param.cList = { wId, 1, bMulti, bNumbering, nMinCount, nMaxCount, nFirstShown, bTail, bAllowNoSel };
        m_Param.lpSource = lpSource;
        m_Param.lpWorking = lpWorking;
        m_Param.lpBuffer = lpBuffer;
        m_Param.lpRowText = lpRowText;
    }
    void Attach(cDlg* lpOwner)          { m_Ctrl.Attach(lpOwner, m_Param); }
    WORD Id() const                     { return m_Param.cList.wId; }
};

// Opens an item editor of the descriptor form on the current record of a list, placed over the
// list: for a new record a default one is inserted before the current row first (InsertAndEdit).
// The context is made from the record (and the new flag) by MakeContext. Nonzero after OK.
template<class D, class T, class MakeContext>
int EditListRow(cCtrlList<T>& list, D*& lpSlot, WORD wTemplate, bool bNew, MakeContext makeContext)
{
    auto edit = [&] {
        int index = list.GetCurIndex();
        if (index < 0) return 0;
        auto context = makeContext(list.Working()->At(index), bNew);
        return list.EditItem(lpSlot, wTemplate, &context, &g_WindowList, 0, 1, nullptr);
    };
    return bNew ? std::max(0, list.InsertAndEdit(edit)) : edit();
}
