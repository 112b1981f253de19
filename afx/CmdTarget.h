// afx/CmdTarget.h
// Message maps and the command target at their root.
// A class with DECLARE_MESSAGE_MAP() lists, between BEGIN_MESSAGE_MAP(cls,
// base) and END_MESSAGE_MAP(), the messages it handles. Each entry holds a
// small thunk (a lambda written by the macro inside the class's own scope)
// that unpacks wParam/lParam and calls the member, so handlers keep their
// natural signatures and may be protected or virtual.
// Invariants:
//  (1) a map is searched from the most derived class to its bases; the
//      first matching entry handles the message;
//  (2) entry kinds never mix: a window-message entry never matches a
//      command, a command never a notification, a reflected entry is only
//      consulted when a parent reflects a child's message back to it;
//  (3) ON_COMMAND matches command codes 0 (menu, button click) and 1
//      (accelerator);
//  (4) an update entry (ON_UPDATE_COMMAND_UI) is only consulted for
//      CN_UPDATE_COMMAND_UI, and a query (OnCmdMsg with handler information)
//      only reports the entry, it never calls it.
// Calls: nothing outside the class library.
#ifndef KYV_AFX_CMDTARGET_H
#define KYV_AFX_CMDTARGET_H

#include "afx/AfxObject.h"
#include "afx/AfxMessages.h"

class CCmdTarget;
class CCmdUI;

// Calls the handler for one message; TRUE when handled, with the message's
// result in *pResult.
typedef BOOL (*AFX_MSGTHUNK)(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

enum AfxMsgKind : UINT {
    afxMsgEnd = 0,        // terminates the entries
    afxMsgWindow,         // a window message nMessage
    afxMsgRegistered,     // a registered message whose number is in *pnRegistered
    afxMsgCommand,        // WM_COMMAND with code nCode from ids nID..nLastID
    afxMsgNotify,         // WM_NOTIFY with code nCode from ids nID..nLastID
    afxMsgReflectCommand, // a child's own WM_COMMAND code nCode, reflected to it
    afxMsgReflectNotify,  // a child's own WM_NOTIFY code nCode, reflected to it
    afxMsgReflectWindow,  // a child's own message nMessage (WM_DRAWITEM, ...), reflected
    afxMsgUpdateCommand,  // the state of commands nID..nLastID (CN_UPDATE_COMMAND_UI)
};

struct AFX_MSGMAP_ENTRY {
    UINT nKind;               // AfxMsgKind
    UINT nMessage;            // window message, for the window kinds
    UINT nCode;               // notification code, for command and notify kinds
    UINT nID;                 // first control or command id
    UINT nLastID;             // last id of the range
    const UINT* pnRegistered; // registered message number, afxMsgRegistered only
    AFX_MSGTHUNK pfn;         // the handler
};

// Filled by a query through OnCmdMsg: who would handle the command.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;              // the object whose map holds the entry
    const AFX_MSGMAP_ENTRY* pEntry = nullptr;   // the entry
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();  // null at the root
    const AFX_MSGMAP_ENTRY* lpEntries;     // ended by an afxMsgEnd entry
};

#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() \
    { \
        using ThisClass [[maybe_unused]] = theClass; \
        typedef baseClass TheBaseClass; \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP() \
            { afxMsgEnd, 0, 0, 0, 0, nullptr, nullptr } \
        }; \
        static const AFX_MSGMAP messageMap = { &TheBaseClass::GetThisMessageMap, _messageEntries }; \
        return &messageMap; \
    }

// The object whose member a thunk calls.
#define AFX_THIS(p) static_cast<ThisClass*>(p)

// ---- Commands and notifications ----
#define ON_COMMAND(id, memberFxn) \
    { afxMsgCommand, WM_COMMAND, 0, (UINT)(id), (UINT)(id), nullptr, \
      [](CCmdTarget* p, WPARAM, LPARAM, LRESULT*) -> BOOL { AFX_THIS(p)->memberFxn(); return TRUE; } },
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    { afxMsgCommand, WM_COMMAND, 0, (UINT)(id), (UINT)(idLast), nullptr, \
      [](CCmdTarget* p, WPARAM w, LPARAM, LRESULT*) -> BOOL { AFX_THIS(p)->memberFxn(LOWORD(w)); return TRUE; } },
// BOOL memberFxn(UINT nID): FALSE lets the command go on to the next target.
#define ON_COMMAND_EX(id, memberFxn) \
    { afxMsgCommand, WM_COMMAND, 0, (UINT)(id), (UINT)(id), nullptr, \
      [](CCmdTarget* p, WPARAM w, LPARAM, LRESULT*) -> BOOL { return AFX_THIS(p)->memberFxn(LOWORD(w)); } },
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
    { afxMsgCommand, WM_COMMAND, 0, (UINT)(id), (UINT)(idLast), nullptr, \
      [](CCmdTarget* p, WPARAM w, LPARAM, LRESULT*) -> BOOL { return AFX_THIS(p)->memberFxn(LOWORD(w)); } },
// void memberFxn(CCmdUI* pCmdUI): sets the state of a menu item, toolbar
// button or status pane (the id is pCmdUI->m_nID).
#define ON_UPDATE_COMMAND_UI(id, memberFxn) ON_UPDATE_COMMAND_UI_RANGE(id, id, memberFxn)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    { afxMsgUpdateCommand, 0, 0, (UINT)(id), (UINT)(idLast), nullptr, \
      [](CCmdTarget* p, WPARAM, LPARAM l, LRESULT*) -> BOOL \
      { AFX_THIS(p)->memberFxn(reinterpret_cast<CCmdUI*>(l)); return TRUE; } },
#define ON_CONTROL(code, id, memberFxn) \
    { afxMsgCommand, WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(id), nullptr, \
      [](CCmdTarget* p, WPARAM, LPARAM, LRESULT*) -> BOOL { AFX_THIS(p)->memberFxn(); return TRUE; } },
#define ON_BN_CLICKED(id, memberFxn)   ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn)    ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn)   ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_NOTIFY(code, id, memberFxn) \
    { afxMsgNotify, WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id), nullptr, \
      [](CCmdTarget* p, WPARAM, LPARAM l, LRESULT* r) -> BOOL \
      { AFX_THIS(p)->memberFxn(reinterpret_cast<NMHDR*>(l), r); return TRUE; } },

// void memberFxn(UINT nID, NMHDR*, LRESULT*) for notifications from ids
// id..idLast; the _EX form returns BOOL (FALSE: not handled).
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn) \
    { afxMsgNotify, WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(idLast), nullptr, \
      [](CCmdTarget* p, WPARAM, LPARAM l, LRESULT* r) -> BOOL \
      { NMHDR* h = reinterpret_cast<NMHDR*>(l); AFX_THIS(p)->memberFxn((UINT)h->idFrom, h, r); return TRUE; } },
#define ON_NOTIFY_EX_RANGE(code, id, idLast, memberFxn) \
    { afxMsgNotify, WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(idLast), nullptr, \
      [](CCmdTarget* p, WPARAM, LPARAM l, LRESULT* r) -> BOOL \
      { NMHDR* h = reinterpret_cast<NMHDR*>(l); return AFX_THIS(p)->memberFxn((UINT)h->idFrom, h, r); } },

// ---- Messages by number ----
#define ON_MESSAGE(message, memberFxn) \
    { afxMsgWindow, (UINT)(message), 0, 0, 0, nullptr, \
      [](CCmdTarget* p, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { *r = AFX_THIS(p)->memberFxn(w, l); return TRUE; } },
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
    { afxMsgRegistered, 0, 0, 0, 0, &(nMessageVariable), \
      [](CCmdTarget* p, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { *r = AFX_THIS(p)->memberFxn(w, l); return TRUE; } },

// ---- Reflected back to the child control ----
#define ON_CONTROL_REFLECT(code, memberFxn) \
    { afxMsgReflectCommand, WM_COMMAND, (UINT)(code), 0, 0, nullptr, \
      [](CCmdTarget* p, WPARAM, LPARAM, LRESULT*) -> BOOL { AFX_THIS(p)->memberFxn(); return TRUE; } },
#define ON_NOTIFY_REFLECT(code, memberFxn) \
    { afxMsgReflectNotify, WM_NOTIFY, (UINT)(code), 0, 0, nullptr, \
      [](CCmdTarget* p, WPARAM, LPARAM l, LRESULT* r) -> BOOL \
      { AFX_THIS(p)->memberFxn(reinterpret_cast<NMHDR*>(l), r); return TRUE; } },
// A reflected window message (WM_DRAWITEM, WM_MEASUREITEM, WM_CTLCOLOR...):
// LRESULT memberFxn(WPARAM, LPARAM).
#define ON_MESSAGE_REFLECT(message, memberFxn) \
    { afxMsgReflectWindow, (UINT)(message), 0, 0, 0, nullptr, \
      [](CCmdTarget* p, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { *r = AFX_THIS(p)->memberFxn(w, l); return TRUE; } },

// The wait cursor of the GUI thread: 1 begins (nested), -1 ends, 0 shows
// it again while it is on. Frames keep it up on WM_SETCURSOR meanwhile.
void AfxDoWaitCursor(int nCode);
BOOL AfxIsWaitCursor();

// Shows the wait cursor for its lifetime.
class CWaitCursor {
public:
    CWaitCursor() { AfxDoWaitCursor(1); }
    ~CWaitCursor() { AfxDoWaitCursor(-1); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore() { AfxDoWaitCursor(0); }
};

// The root of every object that handles messages and commands.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Routes a command (nCode from WM_COMMAND, or CN_UPDATE_COMMAND_UI with
    // the CCmdUI in pExtra) to this object's map. TRUE when a handler took
    // it. With pHandlerInfo the call only asks: it fills the information
    // and calls nothing, keeps (4). Frames, views and documents override it
    // to pass the command along their route.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra = nullptr,
                          AFX_CMDHANDLERINFO* pHandlerInfo = nullptr);

    // The wait cursor while long work runs (nested begins need as many
    // ends); Restore puts it back after something changed the cursor.
    void BeginWaitCursor() { AfxDoWaitCursor(1); }
    void EndWaitCursor() { AfxDoWaitCursor(-1); }
    void RestoreWaitCursor() { AfxDoWaitCursor(0); }

    // The first entry of kind `kind` that matches, searched as (1); null
    // when none. nMessage for the window kinds, nCode/nID for the others.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT kind, UINT nMessage, UINT nCode, UINT nID) const;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

#endif
