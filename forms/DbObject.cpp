// CDbObject: creating the two windows by class, and the values by class and
// field type.
#include "forms/DbObject.h"

#include "common/LanguageTable.h"
#include "common/NumberText.h"
#include "common/app/DBWinApp.h"
#include "forms/DataInputView.h"
#include "grid/ComboBoxMC.h"
#include "grid/DLDBGrid.h"
#include "grid/DLGrid.h"
#include "grid/DLLookupCombo.h"
#include "platform/base/MessageBox.h"
#include "platform/base/OleDateTime.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/Static.h"
#include "ui/controls/DLImgCtrl.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/GroupBoxMC.h"
#include "ui/controls/PrintButton.h"
#include "ui/controls/PrintEdit.h"
#include "ui/controls/RelationGridCtrl.h"

#include <cstdlib>

namespace
{

// Yields null both for a null pointer and for a window of another class, so callers test the
// result alone. An object of a class derived from T matches too, which makes the order of tests
// matter wherever classes are related.
template <class T> T* As(CWnd* p)
{
    return dynamic_cast<T*>(p);
}

// Cuts the zeros after the decimal point, and the point when nothing is
// left after it.
void TrimDecimalZeros(CString& str)
{
    // Without a point the zeros are significant: "100" has to stay "100". With one, "12.500"
    // becomes "12.5", and "3.000" loses its zeros first and then the bare point, giving "3".
    if (str.Find('.') < 0) return;
    str.TrimRight('0');
    str.TrimRight('.');
}

} // namespace

// Falls back to 4 decimals while there is no application object to ask.
int FormQtyDecimals()
{
    CDBWinApp* pApp = GetDBApp();
    return pApp ? pApp->GetQtyDot() : 4;
}

int FormPriceDecimals()
{
    CDBWinApp* pApp = GetDBApp();
    return pApp ? pApp->GetPriceDot() : 4;
}

// Only stores the description of the field; no window exists until CreateCtrls runs. The
// coordinates ending in 1 place the caption, those ending in 2 the field control.
CDbObject::CDbObject(const CRuntimeClass* pCtrlClass, int nID, LPCTSTR lpszCaption,
                     LPCTSTR lpszFieldName, int nFieldType, int nLayoutAlign, LPCTSTR x1,
                     LPCTSTR y1, LPCTSTR w1, LPCTSTR h1, LPCTSTR x2, LPCTSTR y2, LPCTSTR w2,
                     LPCTSTR h2, int bStaticVisible, int bObjWndVisible, LPCTSTR font1,
                     LPCTSTR font2, int nBg1, int nBg2, int nGroup, int nGroupIndex)
    : m_pCtrlClass(pCtrlClass), Caption(lpszCaption), FieldName(lpszFieldName),
      FieldType(nFieldType), LayoutAlign(nLayoutAlign), X1(x1), Y1(y1), W1(w1), H1(h1), X2(x2),
      Y2(y2), W2(w2), H2(h2), Font1(font1), Font2(font2), bg1(nBg1), bg2(nBg2),
      bStatic(bStaticVisible), bObjWnd(bObjWndVisible), ID(nID), nTabGroup(nGroup),
      nTabGroupIndex(nGroupIndex)
{
}

CDbObject::~CDbObject()
{
    // The object owns both windows, so pointers handed out by GetCaptionWnd die with it.
    DestroyCtrls();
}

CString CDbObject::GetClassName() const
{
    return m_pCtrlClass ? CString(m_pCtrlClass->m_lpszClassName) : CString();
}

// WM_CLOSE goes first so that the window can run its own closing code. Handling it may already
// destroy the window, hence the second look at m_hWnd before DestroyWindow. The C++ object must
// not delete itself on the way, because it is read again and deleted here. The caller's pointer
// ends up null, so a second call does nothing.
void CDbObject::CloseAndDelete(CWnd*& pWnd)
{
    if (!pWnd) return;
    if (pWnd->m_hWnd) pWnd->SendMessage(WM_CLOSE);
    if (pWnd->m_hWnd) pWnd->DestroyWindow();
    delete pWnd;
    pWnd = nullptr;
}

void CDbObject::DestroyCtrls()
{
    // CloseAndDelete clears the pointer it is given, here the local copy, so the member has to be
    // cleared separately.
    CWnd* pCaption = m_pCaptionWnd;
    CloseAndDelete(pCaption);
    m_pCaptionWnd = nullptr;
    CloseAndDelete(m_pCtrlWnd);
}

// Makes the caption, then leaves the field control to CreateFieldCtrl and returns its result. A 0
// can therefore mean that the caption exists without a control; DestroyCtrls copes with that,
// since it checks each pointer.
int CDbObject::CreateCtrls(CDataInputView* pView)
{
    m_pParent = pView;
    auto* pCaption = new CStatic;
    // The caption is created even when bStatic is off, only hidden, so that ShowWindow can bring
    // it up later.
    const DWORD dwStyle = WS_CHILD | WS_GROUP | (bStatic ? WS_VISIBLE : 0);
    if (!pCaption->Create(TranslateText(Caption), dwStyle, CRect(0, 0, 0, 0), pView,
                          kCaptionCtrlId))
    {
        delete pCaption;
        return 0;
    }
    m_pCaptionWnd = pCaption;
    // The window was created with an empty rectangle; its place comes from the layout values
    // registered here. This has to follow Create, as the anchor is keyed by the window handle.
    if (pView) pView->AddAnchor(pCaption->m_hWnd, LayoutAlign, X1, Y1, W1, H1);
    return CreateFieldCtrl();
}

// Can be called again to rebuild the control alone: the old one is removed first and the caption
// stays. Returns 1 on success and 0 on failure, and after a failure m_pCtrlWnd is null.
int CDbObject::CreateFieldCtrl()
{
    if (m_pCtrlWnd)
    {
        // The anchor goes before the window does, because the handle that identifies it is gone
        // once the window is destroyed.
        if (m_pParent && m_pCtrlWnd->m_hWnd) m_pParent->RemoveAnchor(m_pCtrlWnd->m_hWnd);
        CloseAndDelete(m_pCtrlWnd);
    }
    // The class is picked at run time, so it must support dynamic creation; otherwise CreateObject
    // gives null and the method ends without a message.
    CObject* pObject = m_pCtrlClass ? m_pCtrlClass->CreateObject() : nullptr;
    if (!pObject) return 0;

    CWnd* pWnd = dynamic_cast<CWnd*>(pObject);
    const CRect rcEmpty(0, 0, 0, 0);
    const DWORD dwVisible = bObjWnd ? WS_VISIBLE : 0;
    BOOL bMade = FALSE;
    bool bKnown = true;
    // The first match wins and a cast also matches derived classes, so a class derived from
    // another one in this chain must be tested ahead of it. A new control class needs a branch
    // here and in the value and modify methods below.
    if (auto* p = dynamic_cast<CNotesEdit*>(pObject))
        bMade = p->CMyEdit::Create(WS_CHILD | WS_TABSTOP | ES_AUTOVSCROLL | dwVisible, rcEmpty,
                                   m_pParent, ID);
    else if (auto* p = dynamic_cast<CDateTimeMC*>(pObject))
        bMade = p->Create(WS_CHILD | WS_BORDER | WS_TABSTOP | DTS_SHOWNONE | dwVisible, rcEmpty,
                          m_pParent, ID);
    else if (auto* p = dynamic_cast<CComboBoxMC*>(pObject))
    {
        // The combo box draws its own one-pixel frame, as the edits and
        // lookups beside it have one; its field is as high as theirs.
        bMade = p->Create(WS_CHILD | WS_TABSTOP | dwVisible, rcEmpty, m_pParent, ID, 1);
        if (bMade)
        {
            CRect rc;
            p->GetWindowRect(&rc);
            // An index of -1 addresses the combo box's own field instead of the items in its list.
            const auto nField = static_cast<WPARAM>(-1);
            // What the window has beyond its field is frame. With a window 24 high and a field of
            // 18, the frame is 6; if kFormFieldHeight were 22, the field would be set to 16 and
            // the whole box would come out 22 high.
            const int nFrame = rc.Height() - static_cast<int>(p->SendMessage(CB_GETITEMHEIGHT, nField));
            p->SendMessage(CB_SETITEMHEIGHT, nField, kFormFieldHeight - nFrame);
        }
    }
    else if (auto* p = dynamic_cast<CDLImgCtrl*>(pObject))
        bMade = p->Create(rcEmpty, m_pParent, ID, 0x50810000);
    else if (auto* p = dynamic_cast<CPrintButton*>(pObject))
        bMade =
            p->CMyButton::Create(Caption, WS_CHILD | WS_BORDER | WS_TABSTOP | BS_FLAT | dwVisible,
                                 rcEmpty, m_pParent, ID);
    else if (auto* p = dynamic_cast<CGroupBoxMC*>(pObject))
        bMade = p->CButton::Create(" ", WS_CHILD | BS_FLAT | BS_GROUPBOX | dwVisible, rcEmpty,
                                   m_pParent, ID);
    else if (auto* p = dynamic_cast<CPrintCheck*>(pObject))
        bMade = p->CMyButton::Create(
            "", WS_CHILD | WS_TABSTOP | BS_FLAT | BS_ICON | BS_AUTOCHECKBOX | dwVisible, rcEmpty,
            m_pParent, ID);
    else if (auto* p = dynamic_cast<CRelationGridCtrl*>(pObject))
        bMade = p->CRegisterWnd::Create(WS_CHILD | WS_TABSTOP | dwVisible, rcEmpty, m_pParent, ID);
    else if (auto* p = dynamic_cast<CPrintEdit*>(pObject))
    {
        // A form's one-line edit is boxed like its combo boxes and lookups,
        // so every field of a form reads as a field.
        p->m_nBorderType = FieldBorderBox;
        bMade = p->CMyEdit::Create(WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | dwVisible, rcEmpty,
                                   m_pParent, ID);
    }
    else if (auto* p = dynamic_cast<CDLLookupCombo*>(pObject))
        bMade = p->CRegisterWnd::Create(WS_CHILD | WS_BORDER | WS_TABSTOP | dwVisible, rcEmpty,
                                        m_pParent, ID);
    else if (auto* p = dynamic_cast<CDLGrid*>(pObject))
        bMade = p->Create(rcEmpty, m_pParent, ID, Caption, 0x50810000);
    else
        bKnown = false;

    // An unsupported class is a mistake in the form's definition and is reported by name; a window
    // that could not be created only returns 0. Either way the new object is still owned here and
    // has to be deleted.
    if (!bKnown)
    {
        CString strMsg;
        strMsg.Format(TranslateText("CDbObject din't support style(%s) auto-created!"),
                      GetClassName().GetString());
        AfxMessageBox(strMsg);
        delete pObject;
        return 0;
    }
    if (!bMade)
    {
        delete pObject;
        return 0;
    }
    if (!pWnd) return 1;
    // Stored only after the window exists, so a failed attempt never leaves a half-made control in
    // the member.
    m_pCtrlWnd = pWnd;
    // Has to be repeated for each new control, since the setting belongs to the edit and not to
    // this object.
    if (auto* pEdit = dynamic_cast<CPrintEdit*>(pWnd))
        pEdit->SetNumberInput(FieldType == kFieldNumber || FieldType == kFieldMoney ||
                              FieldType == kFieldTotalMoney || FieldType == kFieldDouble);
    if (m_pParent) m_pParent->AddAnchor(pWnd->m_hWnd, LayoutAlign, X2, Y2, W2, H2);
    return 1;
}

// Reads the value as text in the way the control's class needs. Without a window the result is
// empty, which a caller can't tell from an empty field.
CString CDbObject::GetFieldValueStr()
{
    CWnd* pWnd = m_pCtrlWnd;
    if (!pWnd || !pWnd->m_hWnd) return CString();
    if (As<CPrintEdit>(pWnd) || As<CPrintButton>(pWnd))
    {
        CString str;
        pWnd->GetWindowText(str);
        // The number types drop their commas and then share the empty check with kFieldBool, so a
        // blank number field reads as "0". Other types return blank text as it is.
        switch (FieldType)
        {
        case kFieldNumber:
        case kFieldMoney:
        case kFieldTotalMoney:
        case kFieldDouble:
            RemoveCommas(str);
            [[fallthrough]];
        case kFieldBool:
            if (str.IsEmpty()) str = "0";
            break;
        default:
            break;
        }
        return str;
    }
    if (auto* p = As<CDateTimeMC>(pWnd)) return p->GetDateText();
    if (auto* p = As<CDLLookupCombo>(pWnd)) return p->GetCode();
    if (auto* p = As<CComboBoxMC>(pWnd)) return p->GetCode();
    if (As<CPrintCheck>(pWnd))
    {
        CString str;
        str.Format("%d", static_cast<int>(pWnd->SendMessage(BM_GETCHECK)));
        return str;
    }
    // Grids have no single value to give, so they answer with empty text and skip the message
    // below.
    if (As<CDLDBGrid>(pWnd) || As<CRelationGridCtrl>(pWnd)) return CString();
    CString strMsg;
    strMsg.Format("UnSet At CDbObject::GetFieldValueStr for type %s", GetClassName().GetString());
    AfxMessageBox(strMsg);
    return CString();
}

void CDbObject::SetFieldValueStr(const CString& strValue)
{
    CWnd* pWnd = m_pCtrlWnd;
    if (!pWnd || !pWnd->m_hWnd) return;
    if (As<CPrintEdit>(pWnd))
    {
        // The formatting functions change the text in place, so they work on a copy.
        CString str = strValue;
        // Quantity, price and double values lose trailing zeros after formatting: "12.5000" is
        // shown as "12.5". A total keeps the decimals FormatMoneyText gives it.
        switch (FieldType)
        {
        case kFieldNumber:
            FormatNumberText(str, FormQtyDecimals(), FALSE);
            TrimDecimalZeros(str);
            break;
        case kFieldMoney:
            FormatDecimalText(str, FormPriceDecimals(), FALSE);
            TrimDecimalZeros(str);
            break;
        case kFieldTotalMoney:
            FormatMoneyText(str);
            break;
        case kFieldDouble:
            FormatNumberText(str, 4, FALSE);
            TrimDecimalZeros(str);
            break;
        default:
            break;
        }
        pWnd->SetWindowText(str);
        return;
    }
    if (As<CPrintButton>(pWnd))
    {
        // The button shows the translated text, and that shown text is what GetFieldValueStr reads
        // back.
        pWnd->SetWindowText(TranslateText(strValue));
        return;
    }
    if (auto* p = As<CDateTimeMC>(pWnd))
    {
        p->SetDateTextParse(strValue);
        return;
    }
    if (auto* p = As<CDLLookupCombo>(pWnd))
    {
        // The code is set before the parent is notified, so a handler that reads the lookup finds
        // the new value.
        p->SetCode(strValue);
        // Set by the program: the parent tells it from a user's pick.
        p->NotifyParentChanged(1);
        return;
    }
    if (auto* p = As<CComboBoxMC>(pWnd))
    {
        p->SetCode(strValue);
        return;
    }
    if (As<CPrintCheck>(pWnd))
    {
        // A text that does not start with a number leaves the box unchecked.
        const long nState = std::strtol(strValue.GetString(), nullptr, 10);
        // "1" checks the box and "0" clears it, the same texts GetFieldValueStr produces.
        pWnd->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nState));
        return;
    }
    if (As<CDLGrid>(pWnd) || As<CRelationGridCtrl>(pWnd) || As<CDLImgCtrl>(pWnd)) return;
    CString strMsg;
    strMsg.Format("UnSet At CDbObject::SetFieldValueStr for type %s", GetClassName().GetString());
    AfxMessageBox(strMsg);
}

// Blank does not mean empty for every class: a date is set to the current time, and check boxes,
// buttons, grids and images keep what they have. A cleared number edit looks blank, yet
// GetFieldValueStr reads it as "0".
void CDbObject::ClearValue()
{
    CWnd* pWnd = m_pCtrlWnd;
    if (!pWnd || !pWnd->m_hWnd) return;
    if (As<CPrintEdit>(pWnd))
        pWnd->SetWindowText("");
    else if (auto* p = As<CDateTimeMC>(pWnd))
        p->SetTimeOle(COleDateTime::GetCurrentTime());
    else if (auto* p = As<CComboBoxMC>(pWnd))
        p->SetCode("");
    else if (auto* p = As<CDLLookupCombo>(pWnd))
    {
        // A new record starts without the code the last record was given:
        // what the lookup shows is what the record gets.
        p->SetCode("");
        p->NotifyParentChanged(1);
    }
}

// Edits keep the flag in the Windows control itself, the others in their C++ object. Classes not
// tested here count as unchanged.
int CDbObject::GetModify()
{
    CWnd* pWnd = m_pCtrlWnd;
    if (!pWnd || !pWnd->m_hWnd) return 0;
    if (As<CPrintEdit>(pWnd)) return pWnd->SendMessage(EM_GETMODIFY) ? 1 : 0;
    if (auto* p = As<CDateTimeMC>(pWnd)) return p->GetModify() ? 1 : 0;
    if (auto* p = As<CDLLookupCombo>(pWnd)) return p->IsModified() ? 1 : 0;
    if (auto* p = As<CComboBoxMC>(pWnd)) return p->IsModified() ? 1 : 0;
    if (auto* p = As<CPrintCheck>(pWnd)) return p->m_bModified ? 1 : 0;
    return 0;
}

// Covers the same classes as GetModify, so the two must be extended together.
void CDbObject::SetModify(int bModify)
{
    CWnd* pWnd = m_pCtrlWnd;
    if (!pWnd || !pWnd->m_hWnd) return;
    if (As<CPrintEdit>(pWnd))
        pWnd->SendMessage(EM_SETMODIFY, bModify ? 1 : 0);
    else if (auto* p = As<CDateTimeMC>(pWnd))
        p->SetModify(bModify);
    else if (auto* p = As<CDLLookupCombo>(pWnd))
        p->SetModified(bModify);
    else if (auto* p = As<CComboBoxMC>(pWnd))
        p->SetModified(bModify);
    else if (auto* p = As<CPrintCheck>(pWnd))
        p->m_bModified = bModify;
}

void CDbObject::SetExtSize(int nWidth, int nHeight)
{
    ExtWidth = nWidth;
    ExtHeight = nHeight;
    // The cast gives null for a missing control, which ends the test before m_hWnd is read.
    if (As<CComboBoxMC>(m_pCtrlWnd) && m_pCtrlWnd->m_hWnd)
    {
        // SWP_NOMOVE makes the two zeros meaningless, so only the size changes. The ShowWindow
        // after it reveals the box even if it was created hidden.
        m_pCtrlWnd->SetWindowPos(nullptr, 0, 0, nWidth, nHeight, SWP_NOMOVE);
        m_pCtrlWnd->ShowWindow(SW_SHOW);
    }
}

// The control uses the font without copying it, so pFont must outlive its use here. A null font
// selects the system font, and the final 1 redraws at once.
LRESULT CDbObject::SetCaptionFont(CFont* pFont)
{
    if (!m_pCaptionWnd || !m_pCaptionWnd->m_hWnd) return 0;
    return m_pCaptionWnd->SendMessage(
        WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->GetSafeHandle() : nullptr), 1);
}

void CDbObject::SetCtrlFont(CFont* pFont)
{
    if (!m_pCtrlWnd || !m_pCtrlWnd->m_hWnd) return;
    m_pCtrlWnd->SendMessage(WM_SETFONT,
                            reinterpret_cast<WPARAM>(pFont ? pFont->GetSafeHandle() : nullptr), 1);
}

namespace
{
void ChildRect(CWnd* pWnd, CRect& rc)
{
    // Callers get an empty rectangle, not leftover values, when there is no window.
    rc.SetRectEmpty();
    if (!pWnd || !pWnd->m_hWnd) return;
    pWnd->GetWindowRect(&rc);
    // Turns screen coordinates into the parent's: a window at (300, 200) whose parent's client
    // area starts at (250, 150) gives (50, 50).
    if (CWnd* pParent = pWnd->GetParent()) pParent->ScreenToClient(&rc);
}
} // namespace

void CDbObject::GetCaptionRect(CRect& rc) const
{
    ChildRect(m_pCaptionWnd, rc);
}

void CDbObject::GetCtrlRect(CRect& rc) const
{
    ChildRect(m_pCtrlWnd, rc);
}

void CDbObject::GetWndRect(CWnd* pWnd, CRect& rc) const
{
    // Answers only for this object's own two windows; null or a foreign window gives an empty
    // rectangle.
    if (pWnd && (pWnd == m_pCaptionWnd || pWnd == m_pCtrlWnd))
        ChildRect(pWnd, rc);
    else
        rc.SetRectEmpty();
}

void CDbObject::ShowWindow(int nCmdShow)
{
    // bObjWnd and bStatic are not updated, so a control rebuilt later by CreateFieldCtrl starts
    // with the visibility bObjWnd gives it.
    if (m_pCtrlWnd && m_pCtrlWnd->m_hWnd) m_pCtrlWnd->ShowWindow(nCmdShow);
    if (m_pCaptionWnd && m_pCaptionWnd->m_hWnd) m_pCaptionWnd->ShowWindow(nCmdShow);
}

void CDbObject::RefreshCaption()
{
    // Caption keeps the untranslated text, so each call translates from the source and the
    // language can change repeatedly.
    if (m_pCaptionWnd && m_pCaptionWnd->m_hWnd)
        m_pCaptionWnd->SetWindowText(TranslateText(Caption));
}

CWnd* CDbObject::GetCaptionWnd() const
{
    // Null until CreateCtrls has succeeded with the caption. Ownership stays here, so callers must
    // not delete it.
    return m_pCaptionWnd;
}
