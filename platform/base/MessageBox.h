// The one point through which every message box of the programs is shown.
//
// AfxMessageBox (and, in the window layer, CWnd::MessageBox and ::MessageBox)
// build a CMessageBoxRequest and pass it to AfxShowMessageBox, which hands it
// to the installed presenter. The window layer installs a presenter that
// shows a real modal box. Until then, and in tests, the headless presenter
// answers: it records every box (text, caption, icon, buttons, answer) and
// takes its answers from a queue that tests fill through CMessageBoxScript;
// with the queue empty it answers the box's default button and marks the
// record as unscripted.
#pragma once

#include "platform/base/String.h"

#include <vector>

class CWnd;

// Buttons
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_CANCELTRYCONTINUE 0x00000006u
// Icons
#define MB_ICONHAND 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
// Default button
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFBUTTON4 0x00000300u
// Modality and placement
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u
// Field masks
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONMASK 0x000000F0u
#define MB_DEFMASK 0x00000F00u
#define MB_MODEMASK 0x00003000u

// Primary language of a language id (the low 10 bits).
#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define PRIMARYLANGID(lgid) (static_cast<WORD>(lgid) & 0x3FF)

// Answers
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDTRYAGAIN 10
#define IDCONTINUE 11

// What one message box shows.
struct CMessageBoxRequest
{
    CString strText;
    CString strCaption;
    UINT nType = MB_OK;
    UINT nIDHelp = 0;
    CWnd* pOwner = nullptr; // null: the application's main window, if any
    // The language of the buttons, a language id whose low 10 bits are the
    // primary language: 0 for the program's current language; English
    // (LANG_ENGLISH) keeps the English button texts whatever the language.
    WORD wLanguageId = 0;

    UINT GetButtons() const { return nType & MB_TYPEMASK; }
    UINT GetIcon() const { return nType & MB_ICONMASK; }
    // The answers of the box's buttons, left to right (IDOK alone for an
    // unknown button set).
    std::vector<int> GetButtonAnswers() const;
    // The answer of the default button (MB_DEFBUTTONn); the first button when
    // the box has fewer buttons than n.
    int GetDefaultAnswer() const;
};

// Shows message boxes. The window layer implements it with a modal dialog.
class CMessageBoxPresenter
{
public:
    virtual ~CMessageBoxPresenter() = default;
    // Shows the box and returns the answer (IDOK, IDYES, ...).
    virtual int Show(const CMessageBoxRequest& request) = 0;
};

// Installs the presenter every box goes to and returns the previous one; null
// goes back to the headless presenter. The caller keeps ownership.
CMessageBoxPresenter* AfxSetMessageBoxPresenter(CMessageBoxPresenter* pPresenter);

// The one point: passes the box to the installed presenter and returns its
// answer. An empty caption is replaced by the application's name.
int AfxShowMessageBox(const CMessageBoxRequest& request);

// Shows a text with the application's name as caption.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// Shows the string-table text nIDPrompt (empty when the table has none);
// nIDHelp defaults to the prompt's id.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

// One box as the headless presenter saw it.
struct CMessageBoxRecord : CMessageBoxRequest
{
    int nAnswer = 0;
    bool bScripted = false; // false: the queue was empty and the default button answered
};

// Test access to the headless presenter. Creating one clears the queue and
// the record, and so does its destruction, so each test starts clean.
class CMessageBoxScript
{
public:
    CMessageBoxScript();
    ~CMessageBoxScript();
    CMessageBoxScript(const CMessageBoxScript&) = delete;
    CMessageBoxScript& operator=(const CMessageBoxScript&) = delete;

    // Queues the answer of the next box not yet answered.
    void PushAnswer(int nAnswer);
    // Answers not used yet.
    int GetPendingAnswerCount() const;
    // Every box shown since the last Clear, oldest first.
    std::vector<CMessageBoxRecord> GetLog() const;
    int GetCount() const;
    // The last box shown; a default record when none was.
    CMessageBoxRecord GetLast() const;
    // Empties the queue and the record.
    void Clear();
};
