// CCmdTarget and its message maps: tables that map window messages,
// commands and notifications to member functions.
//
// A class that handles messages declares DECLARE_MESSAGE_MAP() and lists its
// handlers between BEGIN_MESSAGE_MAP(theClass, baseClass) and
// END_MESSAGE_MAP(). Lookup walks the class's table, then its base class's,
// up to CCmdTarget, so a derived class's entry wins over its base's.
//
// Every entry carries a small adapter (a captureless lambda made by the
// entry's macro) that unpacks the message and calls the handler through a
// member pointer of the exact handler type, so a handler whose signature does
// not match its macro fails to compile and no member pointer is ever cast.
//
// The application object sits in this library and is a command target too,
// so the machinery is windowless: the window layer adds the window-message
// entries (ON_WM_*, ON_MESSAGE, ON_NOTIFY, ...) and CCmdUI on top of it.
#pragma once

#include "platform/base/Object.h"

class CCmdTarget;

// The message that carries commands and the one that carries notifications;
// the window layer defines the same numbers as WM_COMMAND and WM_NOTIFY.
constexpr UINT kAfxCommandMessage = 0x0111;
constexpr UINT kAfxNotifyMessage = 0x004E;

// Codes that go with a command id through OnCmdMsg. Notifications and
// reflected messages pack their message number into the high word instead.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))

// One call of a handler: what the message carried, and its answer.
struct AFX_MSGCALL
{
    UINT nMessage = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT nID = 0;           // command or control id
    UINT nCode = 0;         // notification code, or the colour type of WM_CTLCOLOR
    void* pExtra = nullptr; // CCmdUI* for updates, AFX_NOTIFY* for notifications
    LRESULT lResult = 0;    // the message's answer
};

// Calls one handler; returns whether the message counts as handled.
using AFX_MSGTHUNK = BOOL (*)(CCmdTarget* pTarget, AFX_MSGCALL& call);

enum class AfxEntryKind : UINT
{
    Message, // a window message, found by OnWndMsg
    Command  // a command, update, notification or reflected notification, found by OnCmdMsg
};

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage; // the message number; 0 ends the table
    UINT nCode;    // command entries: notification code (16 bits) or CN_UPDATE_COMMAND_UI
    UINT nID;      // command entries: first id of the range
    UINT nLastID;  // command entries: last id of the range
    const UINT* pnRegistered; // registered messages: where the number is kept
    AfxEntryKind kind;
    AFX_MSGTHUNK pfnThunk;
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (*pfnGetBaseMap)(); // null for CCmdTarget
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled by OnCmdMsg instead of calling the handler, so that a caller can
// ask whether anybody handles a command.
struct AFX_CMDHANDLERINFO
{
    CCmdTarget* pTarget = nullptr;
    const AFX_MSGMAP_ENTRY* pEntry = nullptr;
};

class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Looks the command up in this object's message map and calls its
    // handler. nCode is CN_COMMAND, CN_UPDATE_COMMAND_UI (pExtra is the
    // CCmdUI), a control notification code, or MAKELONG(code, message) for
    // notifications (pExtra is the AFX_NOTIFY) and reflected messages. With
    // pHandlerInfo the handler is only found, not called. Classes that route
    // commands on (frames, views) override this and ask their neighbours.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The wait cursor for as long as a command runs.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
};

// Finds the entry for a window message (registered messages included) in a
// map and its bases; null when none.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage);
// Finds the command entry for (message, code, id); null when none.
const AFX_MSGMAP_ENTRY* AfxFindCommandEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode,
                                            UINT nID);

#define afx_msg

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                              \
    {                                                                                              \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                \
    {                                                                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                          \
    {                                                                                              \
        0, 0, 0, 0, nullptr, AfxEntryKind::Message, nullptr                                        \
    }                                                                                              \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};  \
    return &messageMap;                                                                            \
    }

// An entry whose adapter runs the statements given; inside them pThis_ is
// the object as ThisClass and call_ the AFX_MSGCALL. The statements end by
// returning whether the message was handled.
#define FAB_MSGMAP_ENTRY(kind, message, code, id, lastId, pnRegistered, ...)                       \
    {(message),                                                                                    \
     (code),                                                                                       \
     (id),                                                                                         \
     (lastId),                                                                                     \
     (pnRegistered),                                                                               \
     (kind),                                                                                       \
     +[](CCmdTarget* pTarget_, AFX_MSGCALL& call_) -> BOOL                                         \
     {                                                                                             \
         ThisClass* pThis_ = static_cast<ThisClass*>(pTarget_);                                    \
         (void)pThis_;                                                                             \
         (void)call_;                                                                              \
         __VA_ARGS__                                                                               \
     }},

// The handler as a member pointer of exactly the given type; a handler of
// another signature does not compile.
#define FAB_HANDLER(pfnType, memberFxn)                                                            \
    using Pfn_ = pfnType;                                                                          \
    Pfn_ pfn_ = &ThisClass::memberFxn

#define FAB_COMMAND_ENTRY(code, id, lastId, ...)                                                   \
    FAB_MSGMAP_ENTRY(AfxEntryKind::Command, kAfxCommandMessage, (code), (id), (lastId), nullptr,   \
                     __VA_ARGS__)

// void memberFxn()
#define ON_COMMAND(id, memberFxn)                                                                  \
    FAB_COMMAND_ENTRY(CN_COMMAND, (id), (id), FAB_HANDLER(void (ThisClass::*)(), memberFxn);       \
                      (pThis_->*pfn_)(); return TRUE;)

// BOOL memberFxn(UINT nID): FALSE lets the command go on to the next target.
#define ON_COMMAND_EX(id, memberFxn)                                                               \
    FAB_COMMAND_ENTRY(CN_COMMAND, (id), (id), FAB_HANDLER(BOOL (ThisClass::*)(UINT), memberFxn);   \
                      return (pThis_->*pfn_)(call_.nID);)

// void memberFxn(UINT nID) for every id from id to idLast.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                    \
    FAB_COMMAND_ENTRY(CN_COMMAND, (id), (idLast),                                                  \
                      FAB_HANDLER(void (ThisClass::*)(UINT), memberFxn);                           \
                      (pThis_->*pfn_)(call_.nID); return TRUE;)

// BOOL memberFxn(UINT nID) for every id from id to idLast.
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                                                 \
    FAB_COMMAND_ENTRY(CN_COMMAND, (id), (idLast),                                                  \
                      FAB_HANDLER(BOOL (ThisClass::*)(UINT), memberFxn);                           \
                      return (pThis_->*pfn_)(call_.nID);)
