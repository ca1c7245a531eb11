// The flow page, the character sheet's fourth page: the character's flows, and of the flow chosen
// its ID, group, trigger and options, its conditions, key conditions and commands. The flow list
// edits a working copy of the flows with the chosen flow as its buffer; the three inner lists and
// the flow's controls edit that buffer, which goes back into the working copy after every change.
#pragma once
#include "editor/flow/CommandPicker.h"
#include "editor/palette/ConditionDlgs.h"
#include "editor/palette/EntryPages.h"
#include "editor/palette/KeyCondDlg.h"

class cFlowPage final : public cEntryLaterPage<cEdChara> {
public:
    cFlowPage(cEntrySheetBase* lpSheet, int nIndex, cVector<cEdChara>* lpList);
    // The modal dialog "フローデータ" over an item effect's flows (item mode): OK writes them back.
    // A fixed ID (1 .. 26) is shown disabled and given to every flow on OK.
    cFlowPage(cWindow* lpOwner, cVector<cEdFlow>* lpItemFlows, int nFixedId);

protected:
    // A character without flows is given one to show and edit.
    void CompleteWork() override;
    void InitPage() override;
    void UpdateRows() override;
    bool OnPageCommand(WPARAM wParam) override;
    void AfterListCommand(WPARAM wParam) override;
    void AfterBrowse() override;
    void DrawPreview(WORD wId) override;

private:
    cCtrlList<cEdFlow>& Flows()             { return m_cgFlows.m_Ctrl; }
    cCtrlList<cEdCondition>& Conds()        { return m_cgConds.m_Ctrl; }
    cCtrlList<cEdKeyCond>& KeyConds()       { return m_cgKeyConds.m_Ctrl; }
    cCtrlList<cEdCommand>& Commands()       { return m_cgCommands.m_Ctrl; }
    // The note of the trigger chosen; a trigger other than "常時" takes no group.
    void OnTrigger();
    // The chosen flow shown again after the flow list changed its records.
    void ShowFlow();
    void SelectFirstRows();
    void BindControls();
    void FixIds();
    bool IsItemMode() const                 { return m_lpItemFlows != nullptr; }
    void EditCondition(bool bNew);
    void EditKeyCond(bool bNew);
    void EditCommand(bool bNew);

    cVector<cEdFlow>       m_vFlows;        // the flow list's working copy
    cEdFlow                m_cFlow;         // the chosen flow
    cgList<cEdFlow>        m_cgFlows;
    cgList<cEdCondition>   m_cgConds;
    cgList<cEdKeyCond>     m_cgKeyConds;
    cgList<cEdCommand>     m_cgCommands;
    cConditionDlg*         m_lpChooser = nullptr;
    cKeyCondDlg*           m_lpKeyCondDlg = nullptr;
    cCommandPicker*        m_lpPicker = nullptr;
    cVector<cEdFlow>*      m_lpItemFlows = nullptr;
    int                    m_nFixedId = 0;
    int                    m_nCountBeforePaste = 0;     // of the list a paste goes into
};

// Edits an item effect's flows in the modal flow dialog (one default flow given when it has none);
// nonzero after OK, the flows written back.
int EditItemFlows(cWindow* lpOwner, cVector<cEdFlow>& flows, int nFixedId);

// "×%d %s %s": the flow's command count, its group and its ID.
void FormatFlowRow(std::string& text, int nIndex, cEdFlow* lpFlow);
