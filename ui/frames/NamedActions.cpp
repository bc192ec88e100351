/*
 * Holds callables in two maps, one keyed by command id and one by name, behind a single mutex.
 * Registering, removing and restoring all end in Store, where an empty action erases its key.
 * Running goes through Find, which returns a copy taken under the lock and an empty action for an
 * unknown key.
 */
#include "ui/frames/NamedActions.h"

#include <map>
#include <mutex>
#include <string>

namespace
{

struct Registry
{
    std::mutex mutex;
    std::map<UINT, NamedAction> byId;
    std::map<std::string, NamedAction> byName;
};

Registry& TheRegistry()
{
    // Built on the first call, so a registration made while other static objects are still being
    // constructed finds it ready.
    static Registry registry;
    return registry;
}

std::string Key(LPCTSTR pszName)
{
    // A null name becomes the empty key, which Register refuses to store, so looking it up finds
    // nothing.
    return pszName ? std::string(pszName) : std::string();
}

template <typename Map, typename K> void Store(Map& map, const K& key, NamedAction action)
{
    std::lock_guard<std::mutex> lock(TheRegistry().mutex);
    if (action)
        map[key] = std::move(action);
    else
        map.erase(key);
}

template <typename Map, typename K> NamedAction Lookup(Map& map, const K& key)
{
    std::lock_guard<std::mutex> lock(TheRegistry().mutex);
    auto it = map.find(key);
    return it == map.end() ? NamedAction() : it->second;
}

} // namespace

void CNamedActions::Register(UINT nCommandId, NamedAction action)
{
    Store(TheRegistry().byId, nCommandId, std::move(action));
}

void CNamedActions::Register(LPCTSTR pszName, NamedAction action)
{
    if (!pszName || !*pszName) return;
    Store(TheRegistry().byName, Key(pszName), std::move(action));
}

void CNamedActions::Unregister(UINT nCommandId)
{
    Register(nCommandId, NamedAction());
}

void CNamedActions::Unregister(LPCTSTR pszName)
{
    Register(pszName, NamedAction());
}

NamedAction CNamedActions::Find(UINT nCommandId)
{
    return Lookup(TheRegistry().byId, nCommandId);
}

NamedAction CNamedActions::Find(LPCTSTR pszName)
{
    return Lookup(TheRegistry().byName, Key(pszName));
}

BOOL CNamedActions::IsRegistered(UINT nCommandId)
{
    return Find(nCommandId) ? TRUE : FALSE;
}

BOOL CNamedActions::IsRegistered(LPCTSTR pszName)
{
    return Find(pszName) ? TRUE : FALSE;
}

int CNamedActions::Run(UINT nCommandId, const NamedActionArgs& args)
{
    // A copy runs, outside the lock: the action may register or run others.
    const NamedAction action = Find(nCommandId);
    return action ? action(args) : 0;
}

int CNamedActions::Run(LPCTSTR pszName, const NamedActionArgs& args)
{
    const NamedAction action = Find(pszName);
    return action ? action(args) : 0;
}

CNamedActionStandIn::CNamedActionStandIn(UINT nCommandId, NamedAction action)
    : m_nCommandId(nCommandId), m_previous(CNamedActions::Find(nCommandId))
{
    CNamedActions::Register(nCommandId, std::move(action));
}

CNamedActionStandIn::CNamedActionStandIn(LPCTSTR pszName, NamedAction action)
    : m_strName(pszName ? pszName : ""), m_previous(CNamedActions::Find(pszName))
{
    CNamedActions::Register(pszName, std::move(action));
}

CNamedActionStandIn::~CNamedActionStandIn()
{
    // Whether an id is present, not its value, picks the map, so id 0 is restored too. An empty
    // m_previous erases the key.
    if (m_nCommandId)
        CNamedActions::Register(*m_nCommandId, std::move(m_previous));
    else
        CNamedActions::Register(m_strName.GetString(), std::move(m_previous));
}
