// CFileEditCtrl: an edit for one or more file paths, or one folder path,
// with a small browse button in its non-client area that opens the file
// dialog or the folder browser. It takes dropped files, follows symbolic
// links, expands wildcards, keeps the paths of its text as a list and
// tells its parent before and after browsing (WM_NOTIFY with an
// FEC_NOTIFY record). Paths are POSIX paths: a path is absolute when it
// starts with "/", and "/" is the only root.
#pragma once

#include "platform/win/ctrl/Edit.h"
#include "platform/win/ctrl/ToolTipCtrl.h"
#include "platform/win/dlg/FileDialog.h"
#include "platform/win/dlg/FolderBrowse.h"

#include <string>
#include <vector>

// The control's flags.
#define FEC_FILE 0x0001
#define FEC_MULTIPLE 0x0002
#define FEC_FOLDER 0x0004
#define FEC_TRAILINGSLASH 0x0008
#define FEC_BUTTONLEFT 0x0010
#define FEC_BUTTONTIP 0x0020
#define FEC_CLIENTTIP 0x0040
#define FEC_WILDCARDS 0x0080
#define FEC_NODEREFERENCELINKS 0x0100
#define FEC_FLAT 0x0400
#define FEC_GRAYSCALE 0x0800
#define FEC_DISABLEBROWSE 0x1000

// The notification codes the parent gets.
#define FEC_NM_PREBROWSE 1  // before browsing; a nonzero answer cancels
#define FEC_NM_POSTBROWSE 2 // after a path was chosen
#define FEC_NM_DROP 3       // after files were dropped

// The button states (bit FEC_BUTTON_FLAT is set while drawn flat).
#define FEC_BUTTON_UP 1
#define FEC_BUTTON_DOWN 2
#define FEC_BUTTON_DISABLED 4
#define FEC_BUTTON_FLAT 8

class CFileEditCtrl;

struct FEC_NOTIFY
{
    NMHDR hdr;
    CFileEditCtrl* pFEC;
};

// The file dialog of the control: its accept button says "OK".
class CFECFileDialog : public CFileDialog
{
    DECLARE_DYNAMIC(CFECFileDialog)
public:
    CFECFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                   LPCTSTR lpszFilter, CWnd* pParentWnd);

protected:
    void OnInitDone() override;
};

class CFileEditCtrl : public CEdit
{
    DECLARE_DYNAMIC(CFileEditCtrl)
public:
    explicit CFileEditCtrl(BOOL bAutoDelete = FALSE);
    ~CFileEditCtrl() override;

    using CEdit::Create;
    // An "EDIT" window with the flags applied; FALSE (and no window) when
    // the flags are refused.
    virtual BOOL Create(DWORD dwFlags, DWORD dwExStyle, LPCTSTR lpszText, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID);

    // FALSE for both modes at once or for neither.
    BOOL SetFlags(DWORD dwFlags);
    BOOL ModifyFlags(DWORD dwRemove, DWORD dwAdd);
    // The stored flags, with FEC_MULTIPLE and FEC_NODEREFERENCELINKS taken
    // from the file dialog when there is one.
    DWORD GetFlags() const;

    POSITION GetStartPosition();
    CString GetNextPathName(POSITION& pos);

    // Runs the browse sequence; nonzero when a path was chosen (or the
    // parent's answer to a notification).
    int Browse();

    CFECFileDialog* GetFileDialog() const { return m_pFileDialog; }
    void SetButtonWidth(int nWidth);
    void SetClientTipText(const CString& str) { m_strClientTip = str; }
    int GetButtonState() const { return m_nButtonState; }
    // The button, in window coordinates.
    CRect GetButtonRect() const { return m_rcButton; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    // With either tip flag: makes the tool tip once and relays every
    // message to it.
    BOOL PreTranslateMessage(MSG* pMsg) override;

public:
    // The tool tip; null until the first message was relayed.
    CToolTipCtrl* GetToolTip() const { return m_pToolTip; }

private:
    static int BrowseCallback(HWND hWnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

    void ParseText();
    void AddItem(const std::string& item);
    std::string ResolveLink(const std::string& path) const;
    std::string FullPath(const std::string& path) const;
    LRESULT Notify(UINT code);
    bool BrowseDisabled() const;
    bool OnButton(POINT screen) const;
    void DrawButton(int nState);
    void SetFlat(bool bFlat);
    void OnDropFiles(HDROP hDrop);
    void RecalcFrame();
    void UpdateToolRects();

    BOOL m_bAutoDelete;
    int m_nButtonSide = -1;
    BOOL m_bCaptured = FALSE;
    BOOL m_bTextChanged = TRUE;
    DWORD m_dwFlags = 0;
    std::vector<std::string> m_paths;
    int m_nButtonState = FEC_BUTTON_UP;
    int m_nButtonWidth = -1;
    BROWSEINFO* m_pBrowseInfo = nullptr;
    CFECFileDialog* m_pFileDialog = nullptr;
    CRect m_rcButton;
    CString m_strCaption;
    CString m_strClientTip;
    std::string m_folderPrefix;
    std::string m_parsedText;
    bool m_bFlatShown = false;
    bool m_bHover = false;
    CToolTipCtrl* m_pToolTip = nullptr;
};
