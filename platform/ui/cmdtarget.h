// CCmdTarget and message maps. A class that handles commands or messages lists them in a message
// map: a table built by the BEGIN_MESSAGE_MAP ... END_MESSAGE_MAP macros in its source file and
// chained to its base class's table, so a handler of a base class serves unless the class names
// its own. OnCmdMsg looks a command up in the object's tables; objects that route commands on
// (frames to their views, documents and the application) override it and ask the next target.
//
//     // in the class:                      // in its source file:
//     class CMyView : public CWnd {          BEGIN_MESSAGE_MAP(CMyView, CWnd)
//         void OnCopy();                         ON_COMMAND(ID_EDIT_COPY, &CMyView::OnCopy)
//         void OnUpdateCopy(CCmdUI* ui);         ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CMyView::OnUpdateCopy)
//         DECLARE_MESSAGE_MAP()                  ON_WM_TIMER()
//     };                                     END_MESSAGE_MAP()
#pragma once

#include "platform/core/object.h"
#include "messages.h"

class CCmdTarget;
class CCmdUI;

// Codes of OnCmdMsg: a command, an update request (pExtra the CCmdUI), or a control's
// notification code. WM_NOTIFY notifications come as MAKELONG(code, WM_NOTIFY).
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

// Control notifications that travel in WM_COMMAND (the high word of wParam).
constexpr UINT BN_CLICKED = 0;
constexpr UINT BN_DOUBLECLICKED = 5;
constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;
constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_DBLCLK = 2;
constexpr UINT CBN_SETFOCUS = 3;
constexpr UINT CBN_KILLFOCUS = 4;
constexpr UINT CBN_EDITCHANGE = 5;

// What a handler is called with.
struct AfxMessageCall {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT id;  // the command or control id
    void* extra;  // the CCmdUI of an update handler, the AFX_NOTIFY of a notification
};
// Calls one member function of the target with the arguments of its kind.
using AFX_PMSG = LRESULT (*)(CCmdTarget& target, const AfxMessageCall& call);

struct AFX_MSGMAP_ENTRY {
    UINT message;  // WM_COMMAND (commands, update handlers, control notifications), WM_NOTIFY, or a window message
    UINT code;  // CN_COMMAND, CN_UPDATE_COMMAND_UI or the notification code; 0 for a window message
    UINT id;  // the first and last id served; 0 for a window message
    UINT lastId;
    AFX_PMSG handler;  // null ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*base)();  // the base class's table, null for CCmdTarget's
    const AFX_MSGMAP_ENTRY* entries;
};

// OnCmdMsg fills this in, instead of calling the handler, when asked whether there is one.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

// The extra of a WM_NOTIFY notification: the header, and where the handler puts its result.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Calls the handler of this object's tables for the command and code; TRUE when one handled
    // it (an update handler that called ContinueRouting did not). With pHandlerInfo, only says
    // whether there is a handler and names its object.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

protected:
    // The first entry of the tables, most derived first, for a window message (code 0) or a
    // reflected notification (its code).
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT code = 0) const;

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// The thunks the macros put into the tables: each calls a member function F of the map's class T
// with the arguments of its kind. F may belong to a base class of T.
namespace msgmap {

template <class T, auto F>
LRESULT Command(CCmdTarget& target, const AfxMessageCall&)
{
    (static_cast<T&>(target).*F)();
    return TRUE;
}

template <class T, auto F>
LRESULT CommandRange(CCmdTarget& target, const AfxMessageCall& call)
{
    (static_cast<T&>(target).*F)(call.id);
    return TRUE;
}

// The handler says whether it handled the command; FALSE passes it on along the route.
template <class T, auto F>
LRESULT CommandEx(CCmdTarget& target, const AfxMessageCall& call)
{
    return (static_cast<T&>(target).*F)(call.id);
}

template <class T, auto F>
LRESULT UpdateCommandUI(CCmdTarget& target, const AfxMessageCall& call);

template <class T, auto F>
LRESULT Notify(CCmdTarget& target, const AfxMessageCall& call)
{
    const AFX_NOTIFY* notify = static_cast<const AFX_NOTIFY*>(call.extra);
    (static_cast<T&>(target).*F)(notify->pNMHDR, notify->pResult);
    return TRUE;
}

template <class T, auto F>
LRESULT NotifyEx(CCmdTarget& target, const AfxMessageCall& call)
{
    const AFX_NOTIFY* notify = static_cast<const AFX_NOTIFY*>(call.extra);
    return (static_cast<T&>(target).*F)(notify->pNMHDR, notify->pResult);
}

template <class T, auto F>
LRESULT CommandReflectEx(CCmdTarget& target, const AfxMessageCall&)
{
    return (static_cast<T&>(target).*F)();
}

template <class T, auto F>
LRESULT Message(CCmdTarget& target, const AfxMessageCall& call)
{
    return (static_cast<T&>(target).*F)(call.wParam, call.lParam);
}

}  // namespace msgmap

#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

// The table is a static of a member function, so that the handlers' addresses may be taken
// whatever their access, and ThisClass names the class inside the entry macros.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)        \
    const AFX_MSGMAP* theClass::GetMessageMap() const \
    {                                                 \
        return GetThisMessageMap();                   \
    }                                                 \
    const AFX_MSGMAP* theClass::GetThisMessageMap()   \
    {                                                 \
        using ThisClass = theClass;                   \
        using TheBaseClass = baseClass;               \
        static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                      \
    {                                                                          \
        0, 0, 0, 0, nullptr                                                    \
    }                                                                          \
    }                                                                          \
    ;                                                                          \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &map;                                                               \
    }

// void handler()
#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, UINT(CN_COMMAND), UINT(id), UINT(id), &msgmap::Command<ThisClass, memberFxn>},
// void handler(UINT id)
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, UINT(CN_COMMAND), UINT(id), UINT(idLast), &msgmap::CommandRange<ThisClass, memberFxn>},
// BOOL handler(UINT id): FALSE lets the next target have the command
#define ON_COMMAND_EX(id, memberFxn) \
    {WM_COMMAND, UINT(CN_COMMAND), UINT(id), UINT(id), &msgmap::CommandEx<ThisClass, memberFxn>},
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, UINT(CN_COMMAND), UINT(id), UINT(idLast), &msgmap::CommandEx<ThisClass, memberFxn>},
// void handler(CCmdUI*)
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    {WM_COMMAND, UINT(CN_UPDATE_COMMAND_UI), UINT(id), UINT(id), &msgmap::UpdateCommandUI<ThisClass, memberFxn>},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, UINT(CN_UPDATE_COMMAND_UI), UINT(id), UINT(idLast), &msgmap::UpdateCommandUI<ThisClass, memberFxn>},
// void handler(): a control's notification in WM_COMMAND
#define ON_CONTROL(code, id, memberFxn) \
    {WM_COMMAND, UINT(code), UINT(id), UINT(id), &msgmap::Command<ThisClass, memberFxn>},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
// void handler(NMHDR*, LRESULT*): a control's WM_NOTIFY notification
#define ON_NOTIFY(code, id, memberFxn) \
    {WM_NOTIFY, UINT(code), UINT(id), UINT(id), &msgmap::Notify<ThisClass, memberFxn>},
// A control handles its own notifications by reflection: the parent, having no handler of its
// own for a WM_DRAWITEM, WM_MEASUREITEM or scroll message, hands it to the control, and hands
// every WM_COMMAND and WM_NOTIFY notification to it first. The control's table lists them under
// the message plus WM_REFLECT_BASE; what the control handles the parent never sees.
constexpr UINT WM_REFLECT_BASE = 0xBC00;
// void handler(): the control's own WM_COMMAND notification
#define ON_CONTROL_REFLECT(code, memberFxn) \
    {WM_REFLECT_BASE + WM_COMMAND, UINT(code), 0, 0, &msgmap::Command<ThisClass, memberFxn>},
#define ON_CBN_SELCHANGE_REFLECT(memberFxn) ON_CONTROL_REFLECT(CBN_SELCHANGE, memberFxn)
#define ON_LBN_SELCHANGE_REFLECT(memberFxn) ON_CONTROL_REFLECT(LBN_SELCHANGE, memberFxn)
// void handler(NMHDR*, LRESULT*): the control's own WM_NOTIFY notification
#define ON_NOTIFY_REFLECT(code, memberFxn) \
    {WM_REFLECT_BASE + WM_NOTIFY, UINT(code), 0, 0, &msgmap::Notify<ThisClass, memberFxn>},
// BOOL handler() and BOOL handler(NMHDR*, LRESULT*): FALSE lets the parent have the notification too
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
    {WM_REFLECT_BASE + WM_COMMAND, UINT(code), 0, 0, &msgmap::CommandReflectEx<ThisClass, memberFxn>},
#define ON_NOTIFY_REFLECT_EX(code, memberFxn) \
    {WM_REFLECT_BASE + WM_NOTIFY, UINT(code), 0, 0, &msgmap::NotifyEx<ThisClass, memberFxn>},
// LRESULT handler(WPARAM, LPARAM): any window message, such as the program's own
#define ON_MESSAGE(message, memberFxn) {UINT(message), 0, 0, 0, &msgmap::Message<ThisClass, memberFxn>},
