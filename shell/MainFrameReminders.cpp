// The main window's reminders and warning timers at account open, and the
// commands of the system parameters, the data clear and UnInitial: the
// members of CMainFrame that run CReminders, CSysOptionDlg and CDataClear.
#include "shell/MainFrame.h"

#include "shell/SysOptionDlg.h"

#include "platform/base/Object.h"
#include "ui/dialogs/DataClear.h"
#include "ui/frames/NamedActions.h"

namespace
{

// A reminder list is linked when its class is registered and its module
// lent the test whether it has rows.
BOOL ListHasPendingRows(const CString& strClass)
{
    return CRuntimeClass::FromName(strClass) != nullptr &&
           CNamedActions::Run(strClass + "::HasPendingRows") != 0;
}

} // namespace

CReminders& CMainFrame::Reminders()
{
    if (!m_pReminders)
        m_pReminders = std::make_unique<CReminders>(
            *this,
            [this](const CString& strClass)
            {
                if (const CRuntimeClass* pClass = CRuntimeClass::FromName(strClass))
                    ActiveView(pClass);
            },
            ListHasPendingRows);
    return *m_pReminders;
}

void CMainFrame::ShowReminders()
{
    Reminders().ShowReminders();
}

void CMainFrame::WarnNotCheckedPages()
{
    Reminders().WarnNotCheckedPages();
}

void CMainFrame::WarnNewCheckedOrders()
{
    Reminders().WarnNewCheckedOrders();
}

UINT_PTR CMainFrame::StartNotCheckedTimer()
{
    return Reminders().StartNotCheckedTimer();
}

UINT_PTR CMainFrame::StartCheckedTimer()
{
    return Reminders().StartCheckedTimer();
}

CString CMainFrame::ListNotCheckedPages(const CString& strCaption, LPCTSTR lpszTable, int nTypeCode)
{
    return CReminders::ListNotCheckedPages(strCaption, lpszTable, nTypeCode);
}

BOOL CMainFrame::WarnNewCheckedPages(const CString& strCaption, LPCTSTR lpszTable, int nTypeCode)
{
    return CReminders::WarnNewCheckedPages(strCaption, lpszTable, nTypeCode);
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (!Reminders().OnTimer(nIDEvent)) CMultiViewFrame::OnTimer(nIDEvent);
}

void CMainFrame::OnSetupSystemParameter()
{
    RunSysOptionDlg(this, Reminders());
}

void RegisterSystemParameterAction()
{
    CNamedActions::Register(kSetupSystemParameterCommand,
                            [](const NamedActionArgs& args)
                            {
                                auto* pFrame = dynamic_cast<CMainFrame*>(args.pParent);
                                if (!pFrame) return 0;
                                pFrame->OnSetupSystemParameter();
                                return 1;
                            });
}
