// CTreeCtrl's label editor calls, apart so that only programs that edit
// labels through the class library link the edit control's object.
#include "platform/win/ctrl/Edit.h"
#include "platform/win/ctrl/TreeCtrl.h"

namespace
{

// The editor's own object when it has one; otherwise one shared object
// that only carries the handle (its calls only send messages), never
// attached, so it never owns the window.
CEdit* EditObject(HWND hEdit)
{
    if (!hEdit) return nullptr;
    CWnd* pWnd = CWnd::FromHandlePermanent(hEdit);
    if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CEdit))) return static_cast<CEdit*>(pWnd);
    static CEdit* handleOnly = new CEdit;
    handleOnly->m_hWnd = hEdit;
    return handleOnly;
}

} // namespace

CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem)
{
    auto hEdit = reinterpret_cast<HWND>(SendMessage(TVM_EDITLABEL, 0, Item(hItem)));
    return EditObject(hEdit);
}

CEdit* CTreeCtrl::GetEditControl() const
{
    auto hEdit = reinterpret_cast<HWND>(SendMessage(TVM_GETEDITCONTROL));
    return EditObject(hEdit);
}
