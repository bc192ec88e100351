// CEBBaseDialog: the base of the dialogs that have no dialog resource. It
// builds an empty template in memory from its header fields, runs it
// modally and gives its subclasses one protocol for the data: the subclass
// makes its controls in OnInitDialog and shows its values with ShowData;
// on OK the base reads them back with ReadData and ends the dialog only
// when CheckData agrees.
#pragma once

#include "platform/win/dlg/Dialog.h"

#include <vector>

class CEBBaseDialog : public CDialog
{
    DECLARE_DYNAMIC(CEBBaseDialog)
public:
    CEBBaseDialog();

    // IDOK, IDCANCEL or -1 as CDialog::DoModal gives them; 0 when the
    // template could not be allocated (after a box saying so).
    INT_PTR DoModal() override;

    // The face the template names: the Traditional Chinese face under code
    // page 950, "system" otherwise.
    static CString GetTemplateFace();
    // The template DoModal hands to the dialog (header fields, no controls,
    // empty caption, 9 points in the face above).
    std::vector<BYTE> BuildTemplate() const;

    // Moves the member values into the controls; the subclass calls it once
    // its controls exist.
    virtual void ShowData() = 0;
    // Moves the control contents into the members.
    virtual void ReadData() = 0;
    // Validates the members; FALSE keeps the dialog open (the subclass shows
    // its own message).
    virtual BOOL CheckData() { return TRUE; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Shown as the caption once the dialog has started.
    CString m_strTitle;
    // The template header; subclasses change the place and size in their
    // constructors (dialog units).
    DLGTEMPLATE m_dlgTempl{};
};
