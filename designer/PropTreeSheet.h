// CPropTreeSheet: the designer's property sheet. It shows the properties of
// the one item selected in the design view (an object, band, group,
// sub-body, data source, parameter or the report) as rows of a property
// tree and writes every committed row straight into that item's member:
// the sheet alone knows which member of which report class a row edits.
//
// Rows are bound to members by address with an OLE VARIANT type tag that
// also says how the value goes back: VT_I2, VT_I4 and VT_BOOL store a
// 32-bit integer, VT_BSTR assigns the text. List rows store the position of
// the choice in their option list, not the text shown.
#pragma once

#include "designer/PropTree.h"

#include "platform/base/Collections.h"
#include "platform/base/Variant.h"
#include "platform/win/dlg/Dialog.h"

#include <functional>

class CPropTreeSheet : public CDialog
{
    DECLARE_DYNAMIC(CPropTreeSheet)
public:
    // Pages, by index.
    enum Page
    {
        kPageData = 0,
        kPageFormat,
        kPagePosition,
        kPageFont,
        kPageColor,
        kPageFrame,
        kPageSpace,
        kPageEvent,
        kPageOther,
        kPageCount
    };
    // Editor kinds of AddItem.
    enum Kind
    {
        kKindText = 0,
        kKindInteger = 1,
        kKindList = 3,
        kKindColor = 4,
        kKindTextList = 6,
        // A field name: the connected fields offered, any name typed.
        kKindField = 7,
    };
    static constexpr UINT kTreeID = 100;

    CPropTreeSheet();
    ~CPropTreeSheet() override;

    // Makes the sheet from its dialog resource as a child of pParent.
    BOOL Create(CWnd* pParentWnd);

    // Rebuilds the rows for the item (null empties the tree).
    void ShowObject(CObject* pObj);
    // Adds one row of the editor kind as the last row of the page.
    CPropTreeItem* AddItem(CObject* pObj, int nKind, int nPage, LPCTSTR lpszLabel, void* pMember,
                           const _variant_t& value, CStringArray* pOptions);
    void AddPages();

    CPropTree& GetTree() { return m_wndTree; }
    CPropTreeItem* GetPage(int nPage) const;

    // The process-wide option lists, filled when the first sheet window is
    // created.
    static CStringArray s_YesNo;
    static CStringArray s_Effect;
    static CStringArray s_LineStyle;
    static CStringArray s_Alignment;
    static CStringArray s_SourceType;
    // The database types by their names, and the codes the connection
    // settings store for them, by the same position.
    static CStringArray s_DBType;
    static CStringArray s_DBTypeValue;
    static CStringArray s_LineDirection;
    static CStringArray s_FieldFormat;
    static CStringArray s_DataType;
    static CStringArray s_Summary;

    // How the sheet reaches the active design view after a commit: the
    // designer installs a function that finds it (main frame, active MDI
    // child, its active view when that is a design view) and repaints the
    // area of the view's selected object; it returns false when there is no
    // design view. Without one nothing is repainted.
    using RepaintActiveView = std::function<bool()>;
    static void SetRepaintActiveView(RepaintActiveView fn);

    // Where the line "Item '%s' has been changed" goes; the default writes
    // to the standard error stream in debug builds only.
    using DebugTrace = std::function<void(const CString&)>;
    static void SetDebugTrace(DebugTrace fn);

    // The row bound to the member, on any page; none when no row is.
    CPropTreeItem* FindRow(const void* pMember) const;

protected:
    BOOL OnInitDialog() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    // The row bound to the member shows the value (the member changed
    // beside its row).
    void ShowMemberValue(const void* pMember, int nValue);
    // Gives the row bound to the member a description of its own (shown
    // below the rows when it is focused), in the user's language.
    void Describe(const void* pMember, const char* pszText);
    // Builds the rows of the shown object again (posted after a text box's
    // data source changed, once the row that changed is done with).
    afx_msg LRESULT OnRebuildRows(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    static void FillOptionLists();
    // Widens the label column so that the labels of the rows shown fit, as
    // far as the values keep room.
    void FitColumnToLabels();

    void AddCtrlObjItems(CObject* pObj);
    void AddTextObjItems(CObject* pObj);
    void AddLabelItems(CObject* pObj);
    void AddEditItems(CObject* pObj);
    void AddCheckItems(CObject* pObj);
    void AddOptionItems(CObject* pObj);
    void AddOptionGrpItems(CObject* pObj);
    void AddLineItems(CObject* pObj);
    void AddImageItems(CObject* pObj);
    void AddGroupItems(CObject* pObj);
    void AddParameterItems(CObject* pObj);
    void AddSectionItems(CObject* pObj);
    void AddDataSourceItems(CObject* pObj);
    void AddSubBodyItems(CObject* pObj);
    void AddReportItems(CObject* pObj);

    CPropTree m_wndTree;
    CPropTreeItem* m_pPages[kPageCount] = {};
    CObject* m_pShown = nullptr; // the object whose rows are shown
    // The field names a field row offers: those of the shown object's data
    // source while it is connected.
    CStringArray m_fieldNames;
};
