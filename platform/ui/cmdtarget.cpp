/*
 * Finds handlers by walking the message maps from the object's own class to its bases; the first
 * matching entry wins. OnCmdMsg serves commands and notifications, FindMessageEntry window
 * messages and reflected notifications.
 */
#include "cmdtarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

const AFX_MSGMAP_ENTRY g_noEntries[] = {{0, 0, 0, 0, nullptr}};
// Ends every chain: it has no base, and its sole entry is the terminator.
const AFX_MSGMAP g_rootMap = {nullptr, g_noEntries};

bool Serves(const AFX_MSGMAP_ENTRY& entry, UINT nID, int nCode)
{
    if (nID < entry.id || nID > entry.lastId)
        return false;
    // WM_NOTIFY codes are compared by low word, since the high word carries the marker: code -2
    // arrives as 0x004EFFFE and matches on 0xFFFE.
    if (HIWORD(DWORD(nCode)) == WM_NOTIFY)
        return entry.message == WM_NOTIFY && LOWORD(entry.code) == LOWORD(DWORD(nCode));
    return entry.message == WM_COMMAND && entry.code == UINT(nCode);
}

}  // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    return &g_rootMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
        for (const AFX_MSGMAP_ENTRY* entry = map->entries; entry->handler; ++entry) {
            if (!Serves(*entry, nID, nCode))
                continue;
            if (pHandlerInfo) {
                pHandlerInfo->pTarget = this;
                return TRUE;
            }
            const AfxMessageCall call{entry->message, 0, 0, nID, pExtra};
            // A handler returning 0 ends the search here; base-class entries are not tried.
            return entry->handler(*this, call) != 0;
        }
    return FALSE;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT code) const
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
        for (const AFX_MSGMAP_ENTRY* entry = map->entries; entry->handler; ++entry)
            if (entry->message == message && entry->code == code && entry->message != WM_COMMAND &&
                entry->message != WM_NOTIFY)
                return entry;
    return nullptr;
}
