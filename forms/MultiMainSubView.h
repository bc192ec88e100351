// CMultiMainSubView: the stored-layout view with sub pages, the database
// grids (CDLDBGrid) with control ids 201 to 220 that show the rows hanging
// on the main record. Each sub page's first link value is kept on the main
// record's key: when a record is loaded, started, given a new key or saved.
// The sub pages' rows are written right after the main row, in the save's
// one transaction: a failed row write rolls the main row back too, and
// every grid keeps the rows as the user left them. After a key change
// every row of every linked grid is written again under the new key, and a
// new record's lines written under the codes it had before (the proposed
// one, codes typed since) move to the code it is saved under.
//
// The sub pages hang their lines only on a code the record may take: a
// code another record holds is never their link; and every line write holds the record that owns the
// link (LockRecordForLineWrite) and is refused when that is not this one.
//
// A grid whose sub-page link flag is cleared is kept on the key and
// reloaded with the record, but never written by the view.
//
// The grids write each committed row at once. So that declining a change
// (No, Restore, closing a new record unsaved) leaves the lines as the last
// load or save left them, the view keeps a copy of every linked grid's
// stored lines from then and writes it back in one transaction; a new
// record's copy is empty, so its lines are deleted before its number is
// given back, and lines under a code no record holds never stay.
//
// CMultiMainSubViewEx adds printing, previewing and editing the record's
// report template, all named by GetReportName.
#pragma once

#include "forms/DataInputViewEx.h"
#include "grid/DLDBGrid.h"

#include <set>
#include <vector>

class CTabCtrl;

// The control ids the sub pages may have, and the range whose change
// notifications reach the sub-grid hook.
constexpr UINT kFirstSubPageId = 201;
constexpr UINT kLastSubPageId = 220;
constexpr UINT kFirstSubGridNotifyId = 200;

class CMultiMainSubView : public CDataInputViewEx
{
    DECLARE_DYNAMIC(CMultiMainSubView)
public:
    ~CMultiMainSubView() override;

    // The sub pages; a null window is ignored. With a tab strip attached a
    // tab with the grid's title goes in at the same index.
    void AddSubPage(CWnd* pWnd);
    // With a tab strip attached, selects that tab and shows its page.
    void SelectSubPage(int nPage);
    // Shows page n and hides the others.
    void ShowSubPage(int nPage);
    // The new window takes the old one's place (and tab text).
    void ReplaceSubPage(CWnd* pOld, CWnd* pNew);
    // Rebuilds the list from the children 201 to 220 that are database
    // grids, in id order, and selects the first. Returns 1.
    int CollectSubPages();
    int GetSubPageCount() const { return static_cast<int>(m_arrSubPages.size()); }
    CWnd* GetSubPage(int n) const { return m_arrSubPages[n]; }
    // The tab strip that lists the sub pages; none unless attached.
    void AttachSubPageTabs(CTabCtrl* pTabs);
    CTabCtrl* GetSubPageTabs() const { return m_pSubPageTabs; }

    // Overrides of the data-input view.
    void OnRecordLoaded() override;
    BOOL SaveRecord() override;
    void OnCodeChanged(const CString& strNewCode, const CString& strOldCode) override;
    int LoadRecord(const CString& strCode) override;
    void PrepareNewRecord() override;
    int UpdateRecord() override;
    int InsertRecord() override;
    int OnDbObjectRemoved() override { return CollectSubPages(); }
    BOOL PutBackLines() override;
    // The view holds every code its linked sub pages write lines under
    // besides its stored record's (CodeHold.h), from the first line or the
    // key field left until the record is saved, shown afresh or closed:
    // another window's code is refused. Lines under a code no window held
    // were left by one that ended before its page was saved: they are no
    // page's and go before this window writes there, and so do lines under
    // a code it holds that its sub pages did not write.
    LinesCode HoldCodeForLines(const CString& strCode) override;
    BOOL NoteLinesBeforeRecord(const CString& strCode) override;
    // Inside the caller's transaction: the lines the linked sub pages wrote
    // under the codes the record had before the one it shows now move to
    // it; only codes the view holds give lines, so a code another record or
    // window holds keeps its lines. FALSE (shown) after a failed statement.
    BOOL CarryLinesToCode();
    void CreateHeadCtrls() override;
    int DoLoadLayout() override;
    void OnControlReplaced(CWnd* pOldCtrl, CWnd* pNewCtrl) override;

    // A sub page reported a change of its rows or totals; nothing here.
    virtual void OnSubGridChanged() {}
    // Asked by a save of a changed record after the sub pages took their
    // current cells and before anything is written; FALSE refuses the save
    // (the view has told why). Every record may be saved here.
    virtual BOOL CheckLinesBeforeSave() { return TRUE; }

protected:
    CMultiMainSubView();

    // Sets link value 0 of every sub page (or only the linked ones).
    void LinkSubPages(BOOL bLinkedOnly);
    // Writes every linked sub page; FALSE at the first failed grid.
    BOOL SaveSubPages(BOOL bRewriteAll);
    // Copies every linked sub page's lines as stored now (none for a new
    // record) as what a declined change puts back, and forgets the lines
    // the sub pages wrote.
    void TakeSavedLines();
    // Gives a sub page the record's guard for its line writes.
    void GuardSubPage(CWnd* pWnd);
    // Deletes, in a transaction (the caller's when one is open), the lines
    // of the linked sub pages under strCode that they did not write, or
    // with bAll every one, while no record holds strCode. *pnRemoved counts
    // them. FALSE (shown) after a failed statement.
    BOOL RemoveLinesNotWritten(const CString& strCode, BOOL bAll, int* pnRemoved);
    // Whether the view holds strCode for its lines (HoldCodeForLines); a
    // view that writes no page's lines takes every code but none as its
    // own.
    BOOL HoldsLinkCode(const CString& strCode) const;
    // Whether a linked sub page writes a page's lines (PageLines.h): only
    // such a view holds codes; a record's other rows (a partner's contacts,
    // a material's bill) hang on its code as before.
    BOOL WritesPageLines() const;
    // Drops the edits the linked sub pages hold but have not written.
    void DropSubPageEdits();
    // Before a check's question: the linked sub pages show their lines as
    // stored now, so the user is asked about the lines the check posts
    // (another station may have written some since they were read). A grid
    // holding a row it could not write keeps its rows. FALSE when the
    // current cell refused its text (the grid told why).
    BOOL ShowStoredLines();
    // A put-back met the page no longer open: tells its state, and that
    // the lines this window wrote are on the page and could not be undone.
    void TellClosedBeforePutBack() const;
    // Inside the save of a new record, before its sub pages are written:
    // FALSE (shown, naming the page) when a linked sub page shows more
    // written lines than stand under the record's code, which another
    // program removed meanwhile; the save then writes nothing and the sub
    // pages show what stands.
    BOOL LinesWrittenStand();

    afx_msg void OnDestroy();
    afx_msg void OnSubGridNotify(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSubPageTabChange(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    CTabCtrl* m_pSubPageTabs = nullptr;
    std::vector<CWnd*> m_arrSubPages;

    // The lines of the last load or save, and every code the sub pages were
    // linked to since (lines may have been written under each).
    struct CSavedLines
    {
        CDLDBGrid* pGrid;
        CDLDBGrid::CStoredLines lines;
    };
    std::vector<CSavedLines> m_savedLines;
    CString m_strSavedLinesCode;
    BOOL m_bSavedLinesNew = FALSE;
    std::vector<CString> m_linkedCodes;
    // Codes under which left lines were deleted in a transaction that may
    // still have been rolled back: the next line write under one looks
    // again.
    std::set<CString> m_recheckCodes;
    // The last save of a new record met its written lines removed
    // (LinesWrittenStand).
    BOOL m_bLinesRemoved = FALSE;
};

class CMultiMainSubViewEx : public CMultiMainSubView
{
    DECLARE_DYNAMIC(CMultiMainSubViewEx)
public:
    // The report template of the view: the form title with a leading run
    // of digits replaced by one "X".
    virtual CString GetReportName();
    // Print (0) or preview (1) the record through its template; unsaved
    // changes are offered for saving first.
    void PrintPage(int nPreview);
    // The template goes through the designer and back.
    void EditReportFormat();

protected:
    CMultiMainSubViewEx();

    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();
    afx_msg void OnEditReport();
    DECLARE_MESSAGE_MAP()

    CString m_strUnused;
};

// The filter " <table>.Code='<code>' " of the view's record, the code
// quoted.
CString RecordPrintFilter(const CDataInputView& view);
