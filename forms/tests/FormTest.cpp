// Test support for the data-entry views.
#include "FormTest.h"

#include "platform/host/headless/TestInput.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/FieldLook.h"
#include "ui/controls/PrintEdit.h"
#include "ui/frames/MultiViewFrame.h"

// Gives view tests a host window, a small editor with four fields and helpers that act on those
// fields. MakeEditor builds host and view in order and lets messages settle; tests then change
// fields through TypeInto and read what the host and editor recorded. Close requests stop at the
// host, which keeps their codes without passing them on.
LRESULT CEditorHostWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSEVIEW)
    {
        m_closeCodes.push_back(wParam);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

CTestEditor::CTestEditor()
{
    m_strFormTitle = "Test Editor";
    m_strKeyFieldName = "Code";
}

BOOL CTestEditor::OnRenameCode(const CString& strNewCode, const CString& strOldCode)
{
    // The attempt is recorded even when m_bFailRename makes the call report failure.
    m_renames.emplace_back(strNewCode, strOldCode);
    return !m_bFailRename;
}

void CTestEditor::AddStandardFields()
{
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 248, "Code", "Code", kFieldString, 0, "20", "80", "90",
                "22", "120", "80", "160", "22", 1, 1, "");
    // Shares the row at y 80 with Code, starting at x 320, past Code's control, which ends at 120
    // + 160 = 280.
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 101, "Notes", "Notes", kFieldString, 0, "320", "80",
                "90", "22", "420", "80", "200", "22", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 102, "Qty", "Qty", kFieldNumber, 0, "20", "120", "90",
                "22", "120", "120", "160", "22", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CDateTimeMC), 103, "BillDate", "BillDate", kFieldDate, 0, "20", "160",
                "90", "22", "120", "160", "160", "22", 1, 1, "");
}

CTestEditor* MakeEditor(CEditorHostWnd& host, LPCTSTR pszTable, int nRightsByte)
{
    host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 760, 460, nullptr,
                  nullptr);
    auto* pView = new CTestEditor; // owned by its window
    pView->m_strTableName = pszTable;
    pView->m_nRightsByte = nRightsByte;
    pView->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 760, 460), &host, 1);
    pView->AddStandardFields();
    // The fields are added first so that the initial update finds them.
    pView->OnInitialUpdate();
    RunUntilIdle();
    return pView;
}

CWnd* FieldWnd(CDataInputView& view, int nID)
{
    CDbObject* pObj = view.FindDbObjectByID(nID);
    return pObj ? pObj->GetCtrlWnd() : nullptr;
}

// nID must belong to a field with a control, since FieldWnd returns null for an unknown ID and the
// result is used unchecked.
void TypeInto(CDataInputView& view, int nID, LPCTSTR pszText)
{
    CWnd* pWnd = FieldWnd(view, nID);
    pWnd->SetWindowText(pszText);
    // Setting an edit's text clears its modified flag, so the flag is set afterwards.
    pWnd->SendMessage(EM_SETMODIFY, 1);
    view.SendMessage(WM_FIELDCHANGED, 0, nID);
}
