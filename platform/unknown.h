#pragma once
// The base of every component interface: identity by interface id and
// reference counting.
#include "guid.h"
#include "hresult.h"

#include <atomic>
#include <concepts>
#include <tuple>
#include <type_traits>
#include <utility>

struct IUnknown {
    static constexpr IID iid = MakeGuid("{00000000-0000-0000-C000-000000000046}");
    virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

// The interface id of an interface type: every interface declares
// `static constexpr IID iid`.
template <class I>
constexpr const IID& IidOf()
{
    return I::iid;
}

struct IClassFactory : IUnknown {
    static constexpr IID iid = MakeGuid("{00000001-0000-0000-C000-000000000046}");
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;
};

namespace marlog::detail {
template <class I>
concept HasBaseInterface = requires { typename I::BaseInterface; };

// True when `riid` names I or one of the interfaces I derives from (an
// interface that extends another declares `using BaseInterface = ...`).
template <class I>
bool interfaceMatches(REFIID riid)
{
    if (riid == I::iid)
        return true;
    if constexpr (HasBaseInterface<I>)
        return interfaceMatches<typename I::BaseInterface>(riid);
    else
        return false;
}
} // namespace marlog::detail

// Reference-counted implementation of IUnknown for a class that implements
// the listed interfaces. Objects are created with a count of zero; the first
// QueryInterface or ComPtr takes the first reference.
template <class... Interfaces>
class ComObject : public Interfaces... {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (riid == IUnknown::iid) {
            *ppv = static_cast<IUnknown*>(static_cast<FirstInterface*>(this));
        } else {
            (void)(... || tryInterface<Interfaces>(riid, ppv));
        }
        if (!*ppv)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    ULONG RefCount() const { return m_refs.load(); }

    // The object's identity as IUnknown.
    IUnknown* Unknown() { return static_cast<FirstInterface*>(this); }

protected:
    ComObject() = default;
    ~ComObject() override = default;

private:
    using FirstInterface = std::tuple_element_t<0, std::tuple<Interfaces...>>;

    template <class I>
    bool tryInterface(REFIID riid, void** ppv)
    {
        if (marlog::detail::interfaceMatches<I>(riid)) {
            *ppv = static_cast<I*>(this);
            return true;
        }
        return false;
    }

    std::atomic<ULONG> m_refs { 0 };
};
