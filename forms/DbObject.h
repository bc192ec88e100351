// CDbObject: one field of a data-entry form. It owns a caption window (a
// static text) and a control window made by class name (an edit, a date
// picker, a combo box, a lookup combo, a check box, a button, a group box,
// a picture control or a grid), knows the column of the bound row that the
// control shows, and converts the control's value to and from text. The
// text GetFieldValueStr gives is the value as shown, with the number forms
// already plain (no thousands separators); the view's statement builders
// quote or format it.
#pragma once

#include "platform/base/String.h"
#include "platform/win/framework/Wnd.h"

class CDataInputView;
class CFont;
class CStatic;
struct CRuntimeClass;

// Field types, as numbered in the field property dialog.
enum DbFieldType
{
    kFieldNumber = 0,
    kFieldBool = 1,
    kFieldString = 2,
    kFieldDate = 3,
    kFieldBinary = 4,
    kFieldMoney = 5,
    kFieldTotalMoney = 6,
    kField3State = 7,
    kFieldImage = 8,
    kFieldCurDate = 9,
    kFieldNotes = 10,
    kFieldDouble = 11
};

// The caption window's control id.
constexpr UINT kCaptionCtrlId = 0xFFFF;

// The one height of a form's one-line fields (edits, date pickers, combo
// boxes and lookups), border included: the new account's layouts give it,
// and a combo box, whose height follows its own field, is made this high.
constexpr int kFormFieldHeight = 24;
// The least room between a caption and the field it stands left of.
constexpr int kFormCaptionGap = 6;

class CDbObject
{
public:
    CDbObject(const CRuntimeClass* pCtrlClass, int nID, LPCTSTR Caption, LPCTSTR FieldName,
              int FieldType, int LayoutAlign, LPCTSTR X1, LPCTSTR Y1, LPCTSTR W1, LPCTSTR H1,
              LPCTSTR X2, LPCTSTR Y2, LPCTSTR W2, LPCTSTR H2, int bStatic, int bObjWnd,
              LPCTSTR Font1, LPCTSTR Font2, int bg1, int bg2, int nTabGroup, int nTabGroupIndex);
    CDbObject(const CDbObject&) = delete;
    CDbObject& operator=(const CDbObject&) = delete;

    virtual void SetFieldValueStr(const CString& strValue);
    virtual void ClearValue();
    virtual CString GetFieldValueStr();
    virtual ~CDbObject();
    // (Re)creates the control window; 1 on success.
    virtual int CreateFieldCtrl();

    // Creates the caption and control windows on the view; 1 on success.
    int CreateCtrls(CDataInputView* pView);
    void DestroyCtrls();

    int GetModify();
    void SetModify(int bModify);
    void SetExtSize(int nWidth, int nHeight);
    LRESULT SetCaptionFont(CFont* pFont);
    void SetCtrlFont(CFont* pFont);
    void GetCaptionRect(CRect& rc) const;
    void GetCtrlRect(CRect& rc) const;
    void GetWndRect(CWnd* pWnd, CRect& rc) const;
    void ShowWindow(int nCmdShow);
    void RefreshCaption();

    CWnd* GetCaptionWnd() const;
    CWnd* GetCtrlWnd() const { return m_pCtrlWnd; }
    CDataInputView* GetParentView() const { return m_pParent; }
    // The control class's name, "" without one.
    CString GetClassName() const;

    const CRuntimeClass* m_pCtrlClass;
    CString Caption;
    CString FieldName;
    int FieldType;
    int LayoutAlign;
    CString X1, Y1, W1, H1;
    CString X2, Y2, W2, H2;
    CString DefFieldValue;
    CString Font1, Font2;
    int bg1, bg2;
    int bStatic;
    int bObjWnd;
    int BorderType = 1;
    int ID;
    int ExtWidth = 0;
    int ExtHeight = 0;
    int nTabGroup;
    int nTabGroupIndex;

    int m_bCaptionMarked = 0;
    int m_bCtrlMarked = 0;

private:
    static void CloseAndDelete(CWnd*& pWnd);

    CStatic* m_pCaptionWnd = nullptr;
    CWnd* m_pCtrlWnd = nullptr;
    CDataInputView* m_pParent = nullptr;
};

// The application's quantity and price decimals the fields format with (4
// unless the application object says otherwise).
int FormQtyDecimals();
int FormPriceDecimals();
