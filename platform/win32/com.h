#pragma once
// The component-object basics shared by the interface layers: GUIDs, interface
// ids, IUnknown and the HRESULT tests.
#include "platform/win32/win32_types.h"

#include <initializer_list>

struct GUID
{
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
typedef GUID IID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const GUID* LPCGUID;

inline bool IsEqualGUID(REFGUID a, REFGUID b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}
inline bool operator==(REFGUID a, REFGUID b)
{
    return IsEqualGUID(a, b);
}
inline bool operator!=(REFGUID a, REFGUID b)
{
    return !IsEqualGUID(a, b);
}

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_IUnknown = {0x564D0000u, 0x0000, 0x0001, {0, 0, 0, 0, 0, 0, 0, 0x01}};

#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x8000A001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x8000A002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x8000A003u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x8000A004u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8000A005u);

// Objects are freed by their last Release, never deleted through an interface.
class IUnknown
{
public:
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;

// QueryInterface of an object that answers as `self` for IUnknown and for each of `ids`: `self` with a
// new reference, else null and E_NOINTERFACE.
template <class Interface>
HRESULT QueryAs(Interface* self, REFIID riid, std::initializer_list<const IID*> ids, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    bool known = riid == IID_IUnknown;
    for (const IID* id : ids)
        known = known || riid == *id;
    if (!known)
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    self->AddRef();
    *object = self;
    return S_OK;
}

// Release of an object that counts its own references: the count is lowered (a
// count of 0 stays 0) and destroy() runs when it reaches 0. The answer is the count left.
template <typename Destroy> ULONG ReleaseReference(ULONG& count, Destroy destroy)
{
    if (count == 0)
        return 0;
    const ULONG left = --count;
    if (left == 0)
        destroy();
    return left;
}
