// CEBBaseView: the root of the data-entry views. It carries the view's
// title and the save-and-close protocol: a view asks its frame to close it
// by posting WM_CLOSEVIEW, so the frame closes it after the handler that
// asked has returned.
#pragma once

#include "platform/base/String.h"
#include "ui/graphics/ResizableView.h"

class CEBBaseView : public CResizableView
{
    DECLARE_DYNCREATE(CEBBaseView)
public:
    CEBBaseView();

    // After a record has been shown.
    virtual void OnRecordLoaded();
    // Before saving: data-entry views take the record code from their key
    // field.
    virtual void UpdateCodeFromKeyField();
    // Saves (UpdateCodeFromKeyField, SaveRecord) and asks to be closed when
    // the record was saved.
    virtual void SaveAndClose();
    // Asks the frame to close the view.
    virtual void CloseView();
    // Saves the record; non-zero on success. Nothing is saved here.
    virtual BOOL SaveRecord();
    // Whether the view holds changes that are not saved; none here.
    virtual BOOL HasUnsavedChanges() const { return FALSE; }
    // Asks the user about unsaved changes before the view is closed with
    // the others (quitting, another account), as closing the view itself
    // asks: 0 when the user chose to stay (Cancel, or a save that failed).
    // Nothing to ask here.
    virtual int SaveModified() { return 1; }

    CString m_strTitle;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSaveAndCloseCommand();
    afx_msg void OnCloseCommand();
    DECLARE_MESSAGE_MAP()
};
