// CDocManager: the application's document templates and what File New,
// File Open, the recent files and the command line do with them. The
// windowless CWinApp reaches it through its document host, which this
// library installs when it is linked in.
#pragma once

#include "platform/base/List.h"
#include "platform/base/String.h"

class CDocTemplate;
class CDocument;
class CCommandLineInfo;

class CDocManager
{
public:
    CDocManager() = default;
    // Deletes the templates (and with them their open documents' links).
    virtual ~CDocManager();
    CDocManager(const CDocManager&) = delete;
    CDocManager& operator=(const CDocManager&) = delete;

    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    int GetOpenDocumentCount() const;

    // A new document of the first template (no program has more than one).
    virtual void OnFileNew();
    // Asks for a file name (DoPromptFileName), then opens it.
    virtual void OnFileOpen();
    // The template that takes the file best opens it; a document already
    // open under that path is activated and returned instead.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    virtual BOOL DoPromptFileName(CString& fileName, BOOL bOpenFileDialog, CDocTemplate* pTemplate);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);

protected:
    CPtrList m_templateList;
};

// Installs the document host (done once when the library starts; calling
// it again changes nothing).
void AfxInstallDocManagerHost();
