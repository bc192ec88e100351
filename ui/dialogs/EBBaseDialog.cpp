/*
 * Runs a dialog from a template built in memory at each DoModal, so a change to m_dlgTempl counts
 * until then. Subclasses supply the controls and the data steps that OnOK calls.
 */
#include "ui/dialogs/EBBaseDialog.h"

#include "common/LanguageTable.h"
#include "platform/base/MessageBox.h"

#include <new>

IMPLEMENT_DYNAMIC(CEBBaseDialog, CDialog)

namespace
{

// WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT
constexpr DWORD kBaseDialogStyle = 0x90C800C0;
constexpr WORD kTemplatePoints = 9;

} // namespace

CEBBaseDialog::CEBBaseDialog()
{
    m_dlgTempl.style = kBaseDialogStyle;
    m_dlgTempl.dwExtendedStyle = 0;
    m_dlgTempl.cdit = 0;
    m_dlgTempl.x = 0;
    m_dlgTempl.y = 0;
    m_dlgTempl.cx = 400;
    m_dlgTempl.cy = 316;
}

CString CEBBaseDialog::GetTemplateFace()
{
    if (GetLangTable().GetCurCodePage() == 950) return "新細明體(CHINESE_BIG5)";
    return "system";
}

std::vector<BYTE> CEBBaseDialog::BuildTemplate() const
{
    // The cdit field is not passed on, so changing it in m_dlgTempl adds no controls.
    AfxDialogTemplate tmpl;
    tmpl.style = m_dlgTempl.style;
    tmpl.exStyle = m_dlgTempl.dwExtendedStyle;
    tmpl.x = m_dlgTempl.x;
    tmpl.y = m_dlgTempl.y;
    tmpl.cx = m_dlgTempl.cx;
    tmpl.cy = m_dlgTempl.cy;
    tmpl.points = kTemplatePoints;
    tmpl.face = GetTemplateFace().str();
    return AfxWriteDialogTemplate(tmpl);
}

INT_PTR CEBBaseDialog::DoModal()
{
    std::vector<BYTE> block;
    try
    {
        block = BuildTemplate();
    }
    catch (const std::bad_alloc&)
    {
        CMessageBoxRequest request;
        request.strText = "Memory allocation for dialog template failed.  Demo aborted!";
        request.strCaption = "Allocation Failure";
        request.nType = MB_OK | MB_ICONEXCLAMATION;
        AfxShowMessageBox(request);
        return 0;
    }
    // InitModalIndirect keeps the pointer and makes no copy, so block must live until the modal
    // loop has ended.
    InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(block.data()), nullptr, nullptr);
    const INT_PTR nResult = CDialog::DoModal();
    // The bytes die with block on return, so the member must not go on pointing at them.
    m_lpDialogTemplate = nullptr;
    return nResult;
}

BOOL CEBBaseDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_strTitle);
    return TRUE;
}

void CEBBaseDialog::OnOK()
{
    // CheckData looks at the members, so they must be read first. When it refuses, they already
    // hold the new input, even if the user then cancels.
    ReadData();
    if (CheckData()) CDialog::OnOK();
}

void CEBBaseDialog::OnCancel()
{
    CDialog::OnCancel();
}
