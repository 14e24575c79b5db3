// CObject and its run-time class records. A class that declares itself with the macros below
// can be asked for its class, tested with IsKindOf, and created from its class name, which is how
// collections and readers make elements they know only by class.
#pragma once

#include "types.h"

class CArchive;
class CObject;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;  // 0xFFFF: not serialisable
    CObject* (*m_pfnCreateObject)();  // null: not creatable
    const CRuntimeClass* m_pBaseClass;  // null only for CObject

    // A new object of this class, or null when the class cannot be created.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;

    // The registered class of that name (exact, case-sensitive), or null.
    static const CRuntimeClass* FromName(LPCSTR className);
    // A new object of the named class; null when no creatable class has that name.
    static CObject* CreateObject(LPCSTR className);
};

namespace platform_detail {
// Enters a run-time class in the by-name registry when the program starts.
struct ClassRegistration {
    explicit ClassRegistration(const CRuntimeClass* runtimeClass);
};
}  // namespace platform_detail

class CObject {
public:
    virtual ~CObject() = default;

    virtual const CRuntimeClass* GetRuntimeClass() const;
    // The base does nothing: classes that keep their records elsewhere need not override it.
    virtual void Serialize(CArchive& ar);

    BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;
    BOOL IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
    // Derived classes copy by value (elements of arrays); a bare CObject is never copied.
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)               \
public:                                           \
    static const CRuntimeClass class##class_name; \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define PLATFORM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                           \
    const CRuntimeClass class_name::class##class_name = {#class_name, int(sizeof(class_name)), schema, create, \
                                                         RUNTIME_CLASS(base_class_name)};                      \
    const CRuntimeClass* class_name::GetRuntimeClass() const                                                   \
    {                                                                                                          \
        return RUNTIME_CLASS(class_name);                                                                      \
    }                                                                                                          \
    static const platform_detail::ClassRegistration registration##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    PLATFORM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject()                  \
    {                                                    \
        return new class_name;                           \
    }                                                    \
    PLATFORM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema) \
    CObject* class_name::CreateObject()                       \
    {                                                         \
        return new class_name;                                \
    }                                                         \
    PLATFORM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, class_name::CreateObject)
