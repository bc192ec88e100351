// CPreviewViewEx: the print preview of the report print view. Its tool
// bar's "Save&As..." button asks the print view to write pages as picture
// files; "&Close" ends the preview as usual.
#pragma once

#include "platform/win/docview/PreviewView.h"

class CPreviewViewEx : public CPreviewView
{
    DECLARE_DYNCREATE(CPreviewViewEx)
public:
    afx_msg void OnPreviewSaveAs();

protected:
    DECLARE_MESSAGE_MAP()
};
