// CDataInputView: the data-entry view. It shows one row of one table
// through its field objects (CDbObject): the row is found by its Code
// column and, for tables holding several kinds of rows, by a type field. It
// loads the row, lets the user edit it, and saves it with one INSERT or
// UPDATE built from the field objects, inside one transaction. It keeps the
// record-modified state, warns about duplicate codes, draws new codes from
// the numbering service and gives them back when they are not used.
//
// Values reach SQL only quoted (SqlQuote) or as numbers read and written
// again in the C locale; a value that is neither stops the save with a
// message naming the field, and nothing is written. Names (table, type
// field, field names) must be plain names.
//
// The window side: the editor's commands (New, Save, Restore, Close, the
// moves through the list that opened it), the question about unsaved
// changes, the tab order and keys, and the drawing (tiled background,
// heading, state stamp).
#pragma once

#include "forms/DbObject.h"
#include "platform/base/Collections.h"
#include "platform/base/String.h"
#include "posting/CheckRoutine.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/image/Picture.h"
#include "ui/frames/EBBaseView.h"
#include "ui/frames/ViewHooks.h"

#include <map>
#include <vector>

class CCmdUI;
class CDLDBGrid;
class CDLLookupCombo;
class CPrintInfo;
class CTabCtrl;

// The key field's control in every editor, and the style-code combo of the
// numbering.
constexpr UINT kKeyFieldCtrlId = 248;
constexpr UINT kStyleCodeCtrlId = 249;
// Posted to a link combo's parent after an editor saved into it.
constexpr UINT kLinkComboSavedMsg = 3024;

// Commands of the editors.
enum DataInputCommand : UINT
{
    kCmdNewRecord = 41007,
    kCmdCheck = 41019,
    kCmdUncheck = 41020,
    kCmdSave = 41024,
    kCmdRestore = 41025,
    kCmdFirst = 41026,
    kCmdPrevious = 41027,
    kCmdNext = 41028,
    kCmdLast = 41029,
    kCmdEditReport = 41030,
};

class CDataInputView : public CEBBaseView, public IDataEntryView
{
    DECLARE_DYNAMIC(CDataInputView)
public:
    ~CDataInputView() override;

    // Inherited slots.
    void OnRecordLoaded() override {}
    void UpdateCodeFromKeyField() override;
    void SaveAndClose() override { SaveFromFields(); }
    void CloseView() override;
    BOOL SaveRecord() override;

    virtual void OnCodeChanged(const CString& strNewCode, const CString& strOldCode);
    // An existing record was saved under a changed code; runs inside the
    // save's transaction, FALSE rolls it back.
    virtual BOOL OnRenameCode(const CString& strNewCode, const CString& strOldCode);
    virtual int LoadRecord(const CString& strCode);
    virtual void OnRecordShown() {}
    virtual void PrepareNewRecord();
    // The statements; empty when there is nothing to write or a value was
    // refused (then IsBuildRefused).
    virtual CString BuildUpdateSQL();
    virtual CString BuildInsertSQL();
    virtual int UpdateRecord();
    virtual int InsertRecord();
    // Inside the save's transaction: locks the stored row of an existing
    // record and reads it again; refuses (shown) when another station has
    // deleted it, or checked, stopped or finished its page, since it was
    // loaded. A refusal for the page's state leaves that state in
    // GetClosedState.
    BOOL LockStoredRecord() { return LockStoredRecord(m_strOldCode, nullptr); }
    // The same for the row of strCode; with pbFound a missing row is no
    // refusal and *pbFound tells whether the row is stored. With
    // RefusalTell::Caller a refusal for the page's state is not shown: the
    // caller names it (GetClosedState).
    enum class RefusalTell
    {
        Shown,
        Caller
    };
    BOOL LockStoredRecord(const CString& strCode, BOOL* pbFound,
                          RefusalTell tell = RefusalTell::Shown);
    // Inside the caller's transaction, before a line is written under the
    // code strLink (the link of the grid that writes it): a stored record is
    // held and must still be open for editing (LockStoredRecord, refused
    // with its message); and the row of strLink is held and must be this
    // record's or none: a code another record holds is refused (shown,
    // naming both codes), whatever this record's state, and so is a code
    // another window holds (HoldCodeForLines). While the save writes the
    // record, its lines find it held.
    BOOL LockRecordForLines(const CString& strLink);
    // Whether lines may go under strCode, a code this record does not hold
    // (yet): a view whose lines need it holds the code for itself
    // (CodeHold.h) and refuses one another window holds. Every code is
    // free here.
    enum class LinesCode
    {
        Free,
        HeldElsewhere, // another window makes a record under it
        Failed,        // shown
    };
    virtual LinesCode HoldCodeForLines(const CString& strCode);
    // Inside the caller's transaction, before lines go under strCode, a
    // code this view holds (HoldCodeForLines) while no record holds it: a
    // view whose lines need it notes the code until it lets it go, so that
    // the login looks there for the lines of a record never saved. FALSE
    // (shown) after a failed statement; nothing to note here.
    virtual BOOL NoteLinesBeforeRecord(const CString&) { return TRUE; }
    // LockRecordForLines for a line write of a sub page. A write refused
    // because the page is no longer open (checked, finished, stopped
    // elsewhere) wrote nothing, the lines show what is stored and the editor
    // shows the page's state (ShowClosedState): when no field of the header
    // holds an edit either, the record is left unmodified, so that leaving
    // it asks no question a save would refuse.
    // A write refused because another record holds strLink gives the key
    // field back its last free code (RestoreFreeCode).
    BOOL LockRecordForLineWrite(const CString& strLink);
    // The state (1 checked, 2 finished, -1 stopped) for which the last
    // LockStoredRecord refused the record; 0 when it did not refuse it for
    // its state.
    int GetClosedState() const { return m_nClosedState; }
    // After a write refused for the page's state (GetClosedState): the
    // editor shows the page in that state, stamped and read-only; what the
    // fields hold stays to be read.
    void ShowClosedState();
    virtual void OnPageKind(const CString&) {}
    virtual int OnDbObjectRemoved() { return 1; }
    virtual int SaveFromFields();
    // The user declined the changes (No, Restore, closing a new record):
    // whatever the view wrote since the last load or save besides the
    // record itself is put back. FALSE (shown) when that failed; the view
    // then keeps its edits. Nothing to put back here.
    virtual BOOL PutBackLines() { return TRUE; }

    // IDataEntryView.
    void OnOpenTitle(const CString& strTitle) override;
    void SetCode(LPCTSTR pszCode, BOOL bShow) override;
    void SetAddNewMode(BOOL bOn) override;
    void ShowRecord() override;
    void SetListView(CView* pListView) override { m_pListView = pListView; }
    void SetLinkCombo(CWnd* pCombo) override;

    // Field objects.
    CDbObject* AddDbObject(const CRuntimeClass* pCtrlClass, int nID, LPCTSTR Caption,
                           LPCTSTR FieldName, int FieldType, int LayoutAlign, LPCTSTR X1,
                           LPCTSTR Y1, LPCTSTR W1, LPCTSTR H1, LPCTSTR X2, LPCTSTR Y2, LPCTSTR W2,
                           LPCTSTR H2, int bStatic, int bObjWnd, LPCTSTR DefFieldValue,
                           LPCTSTR Font1 = "", LPCTSTR Font2 = "", int bg1 = -1, int bg2 = -1,
                           int nTabGroup = -1, int nTabGroupIndex = -1);
    CDbObject* FindDbObjectByID(int nID) const;
    void RemoveDbObject(CDbObject* pObj);
    void DestroyAllDbObj();
    int GetDbObjectCount() const { return static_cast<int>(m_arrDbObj.size()); }
    CDbObject* GetDbObject(int n) const { return m_arrDbObj[n]; }

    CString PixelToPercentX(int nPixels);
    CString PixelToPercentY(int nPixels);

    void SetKeyFieldName(const CString& str) { m_strKeyFieldName = str; }
    CString GetCode() const { return m_sCode; }
    CString GetOldCode() const { return m_strOldCode; }
    CString GetTypeFieldName() const { return m_strTypeFieldName; }
    CString GetTypeCodeValue() const { return m_strTypeValue; }
    CDLDBGrid* GetListGrid() const;
    CWnd* GetListTree() const;

    // Draws the next code of the page's numbering into the key field; empty
    // without a numbering, or when it failed (shown: NewCodeFailed).
    CString GetNewCode();
    BOOL NewCodeFailed() const { return m_bNewCodeFailed; }
    void ApplyFieldLengths();
    int SaveImages();
    BOOL IsReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(BOOL bReadOnly);
    BOOL IsAddNewMode() const { return m_bAddNew; }
    BOOL IsRecordModified() const { return m_bRecordModified; }
    void SetRecordModified(BOOL b) { m_bRecordModified = b; }
    int GetChecked() const { return m_nChecked; }
    int GetCloseCode() const { return m_nCloseCode; }
    BOOL IsBuildRefused() const { return m_bBuildRefused; }
    void SetFrameTitle(const CString& strTitle);

    // Commands.
    int Save();
    int SaveModified() override;
    // Quitting asks only about records the page may edit: a checked,
    // stopped or read-only record has nothing a save could keep.
    BOOL HasUnsavedChanges() const override { return m_bRecordModified && RecordEditable(); }
    // Every lookup of the form takes the text typed into it and not yet
    // taken (a save from the keyboard leaves no field). FALSE, after naming
    // the field and giving it the focus, when a typed text names no row of
    // its list: the save is refused.
    BOOL TakeTypedLookups();
    void OnNewRecord();
    void OnRestore();
    // Puts back what was written since the last load or save and shows the
    // record as stored (a new record afresh), header and lines: the one way
    // declined edits go (No to the save question on any way off the page,
    // Restore, the program's end). FALSE when putting back failed: the
    // record keeps its edits.
    BOOL RestoreStored();
    void GoToRow(int nRow);
    void OnFirst();
    void OnPrevious();
    void OnNext();
    void OnLast();
    CWnd* NextFocusField(CWnd* pFrom, BOOL bBackwards);
    void SortDbObjectsByPosition();
    void ArrangeAndSort();
    CTabCtrl* GetTabGroupCtrl(int n);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnInitialUpdate() override;

    // The record binding, public so editors and their tests set it up.
    CString m_strTableName;
    CString m_strKeyFieldName;
    CString m_strHeadingFontText;
    CString m_strCaptionFontText;
    CString m_strEditFontText;
    CString m_strFormTitle;
    CString m_strTypeFieldName;
    CString m_strTypeValue = "0";
    int m_nRightsByte = -1;
    UINT_PTR m_nRepaintTimer = 0;

protected:
    CDataInputView();

    void OnDraw(CDC* pDC) override;
    // Puts a caption that stands left of its one-line control on that
    // control's text line, as wide and as high as its text needs; the
    // stored places stay as they are.
    void AdjustAnchorRect(const LayoutAnchor& anchor, CRect& rc) override;
    // Whether the fields stand exactly where their stored places say (the
    // design mode, where captions are dragged): no caption is lined up.
    virtual BOOL ShowsStoredPlaces() const { return FALSE; }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg LRESULT OnFieldChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCheckDuplicateCode(WPARAM wParam, LPARAM lParam);
    // The program ends (a signal or the desktop's log-out): nothing is
    // asked, and nothing unsaved is kept.
    afx_msg void OnEndSession(BOOL bEnding);
    afx_msg void OnDateChanged(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTabGroupSelChange(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSaveCommand();
    afx_msg void OnUpdateNewRecord(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSave(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNever(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePrint(CCmdUI* pCmdUI);
    afx_msg void OnUpdateFirst(CCmdUI* pCmdUI);
    afx_msg void OnUpdateMove(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    // The value text of the field as it goes into a statement; FALSE (with
    // the message shown) when it cannot.
    BOOL SqlValueOf(CDbObject* pObj, CString& strSql);
    // The WHERE clause on the code (and type value).
    CString WhereByCode(const CString& strCode, BOOL bQualified) const;
    BOOL NamesArePlain();
    // The rows of the table whose key column holds the code; -1 when they
    // cannot be counted.
    int CountRowsWithCode(const CString& strCode);
    // Whether saving the shown record under the code would give the table
    // the code twice (a new record, or an existing one whose code changed).
    BOOL IsCodeTaken(const CString& strCode);
    // Whether the record's code (new, or changed from the one it was loaded
    // with) is taken; then the duplicate-code message is shown
    // (ReportDuplicateCode).
    BOOL RefuseTakenCode();
    // The code the key field gets back after a code another record holds
    // was refused: the last code typed that no other record held when the
    // field was left, else the code the record was shown or saved with.
    CString FreeCode() const { return m_strFreeCode.IsEmpty() ? m_strOldCode : m_strFreeCode; }
    // The key field, the record's code and its links take FreeCode again.
    void RestoreFreeCode();
    CDbObject* FindKeyObject() const;
    // Shows the duplicate-code message once, gives the key field back its
    // last free code (RestoreFreeCode), then puts the focus back into the
    // key edit with its whole text selected.
    void ReportDuplicateCode(const CString& strCode);
    // The same with the message that the code is another window's (one it
    // holds for a record it is making).
    void ReportCodeHeldElsewhere(const CString& strCode);
    // The message that strCode is another window's; this page keeps
    // strOwn.
    static CString CodeHeldElsewhereText(const CString& strCode, const CString& strOwn);
    // Shows the message about the refused code once, gives the key field
    // back its last free code and puts the focus back into the key edit.
    void ReportRefusedCode(const CString& strCode, const CString& strMsg);
    // Whether the user may change the record shown: rights, then its state.
    virtual int RecordEditable() const;
    void DrawStamp(CDC* pDC);

    CFont m_fontCaption;
    CFont m_fontField;
    // The off-screen bitmap OnDraw paints through, kept between paints: a
    // new one each paint mapped fresh memory every time.
    CBitmap m_bmpDraw;
    CDLLookupCombo* m_pLinkCombo = nullptr;
    BOOL m_bAddNew = FALSE;
    BOOL m_bReadOnly = FALSE;
    CString m_sCode;
    CString m_strOldCode;
    int m_nChecked = 0;
    int m_nCloseCode = 3;
    std::vector<CDbObject*> m_arrDbObj;
    std::vector<CDbObject*> m_arrTabGroupMembers;
    std::vector<CTabCtrl*> m_arrTabCtrls;
    // The selected page of each tab group, by group number (0 to 10); a
    // group starts on page 0 and keeps its page through rebuilds.
    std::vector<int> m_arrTabSelected = std::vector<int>(11, 0);
    CView* m_pListView = nullptr;
    BOOL m_bRecordModified = FALSE;
    BOOL m_bBuildRefused = FALSE;
    int m_nClosedState = 0;
    // Set while the save writes an existing record it holds.
    BOOL m_bRecordHeld = FALSE;
    // The last GetNewCode's numbering gave no code (it said why).
    BOOL m_bNewCodeFailed = FALSE;
    // A code typed over the record's own that no other record held when
    // the key field was left; empty once the record is shown or saved.
    CString m_strFreeCode;
    // Set when the last LockRecordForLines refused a code another record
    // or another window holds.
    BOOL m_bLinkHeld = FALSE;
    // The code last reported as a duplicate, and whether that box is up.
    CString m_strReportedCode;
    BOOL m_bReportingCode = FALSE;
    // Defined sizes (GBK bytes) of the bound String columns, by field id.
    std::map<int, int> m_mapFieldLimits;
    CheckRoutine m_pfnCheck = nullptr;
    void* m_pfnFollowOn = nullptr;
};

// "0x" and two lower-case hexadecimal digits per byte.
CString BytesToHexLiteral(const BYTE* pBytes, int nCount);
