// CDataInputViewExEx: a data-entry view (not a page editor) that prints and
// previews its record through a built-in report template and edits that
// template in the designer. The template is the row of
// _vqys_ReportTemplateList named after the view's form title, with a
// leading run of digits replaced by "X". The employee page derives from it.
// Print (57607), preview (57609) and Edit report (41030) follow bit 0 of the
// view's rights byte.
#pragma once

#include "forms/DataInputViewEx.h"

class CDataInputViewExEx : public CDataInputViewEx
{
    DECLARE_DYNCREATE(CDataInputViewExEx)
public:
    CDataInputViewExEx();

    // The form title with a leading run of decimal digits replaced by "X".
    virtual void GetReportName(CString& strName);

    // Prints or previews the record as the page editors do: unsaved changes
    // are offered for saving first (Cancel, or a failed save, stops), then
    // the template is loaded into the print view with the record's filter
    // (" <table>.Code=<code> "). A template that does not load is named in
    // "Load Rpt File(%s) ERROR!" and an empty preview follows.
    void PrintView(BOOL bPreview);
    // Sends the template through the designer and back (the lists' Edit
    // report); nothing happens without stored template bytes.
    void OnEditReportTemplate();

protected:
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();
    DECLARE_MESSAGE_MAP()
};
