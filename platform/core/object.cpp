/*
 * Keeps the by-name registry of run-time classes and answers kinship questions by following
 * base-class pointers. Static ClassRegistration objects fill the registry during static
 * initialisation; FromName searches it, and creation by name builds on that search.
 */
#include "object.h"

#include <map>
#include <string_view>

namespace {

// Built on first use, so registrations made by other files' static objects find it ready.
std::map<std::string_view, const CRuntimeClass*>& Registry()
{
    static std::map<std::string_view, const CRuntimeClass*> registry;
    return registry;
}

}  // namespace

platform_detail::ClassRegistration::ClassRegistration(const CRuntimeClass* runtimeClass)
{
    // emplace keeps the first class entered under a name. The key only views the record's name, so
    // that string must outlive the entry.
    Registry().emplace(runtimeClass->m_lpszClassName, runtimeClass);
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // The walk starts at this class itself, so a class counts as derived from itself; a null base
    // gives FALSE.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base)
            return TRUE;
    return FALSE;
}

const CRuntimeClass* CRuntimeClass::FromName(LPCSTR className)
{
    if (!className)
        return nullptr;
    const auto& registry = Registry();
    const auto found = registry.find(className);
    return found == registry.end() ? nullptr : found->second;
}

CObject* CRuntimeClass::CreateObject(LPCSTR className)
{
    const CRuntimeClass* runtimeClass = FromName(className);
    return runtimeClass ? runtimeClass->CreateObject() : nullptr;
}

// Written out because the macros require a base class; the null base here ends the walk in
// IsDerivedFrom.
const CRuntimeClass CObject::classCObject = {"CObject", int(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
static const platform_detail::ClassRegistration registrationCObject(RUNTIME_CLASS(CObject));

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}
