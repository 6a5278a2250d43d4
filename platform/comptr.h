/*
 * Holds one counted reference to an interface. Copies AddRef; reset, reassignment and destruction
 * Release; moves transfer the reference without touching the count. attach and put take over
 * references that callees hand out, and as() asks for another interface through QueryInterface,
 * giving an empty pointer when the source is empty.
 */
#pragma once
// Owning smart pointer for component interfaces.
#include "unknown.h"

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) { }
    // With addRef false, the pointer adopts a reference the caller already owns, as attach does.
    explicit ComPtr(T* p, bool addRef = true) : m_p(p)
    {
        if (m_p && addRef)
            m_p->AddRef();
    }
    ComPtr(const ComPtr& o) : m_p(o.m_p)
    {
        if (m_p)
            m_p->AddRef();
    }
    ComPtr(ComPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) { }
    ~ComPtr() { reset(); }

    ComPtr& operator=(const ComPtr& o)
    {
        if (this != &o) {
            // AddRef comes before reset so that, when both pointers hold the same object,
            // releasing the old reference cannot free it.
            if (o.m_p)
                o.m_p->AddRef();
            reset();
            m_p = o.m_p;
        }
        return *this;
    }
    ComPtr& operator=(ComPtr&& o) noexcept
    {
        if (this != &o) {
            reset();
            m_p = std::exchange(o.m_p, nullptr);
        }
        return *this;
    }
    ComPtr& operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }

    void reset()
    {
        if (T* p = std::exchange(m_p, nullptr))
            p->Release();
    }
    // Takes over a reference the caller already owns.
    void attach(T* p)
    {
        reset();
        m_p = p;
    }
    T* detach() { return std::exchange(m_p, nullptr); }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    // For out parameters: releases what is held and gives the slot.
    T** put()
    {
        // Releasing first means a callee filling the slot cannot leave the old reference counted.
        reset();
        return &m_p;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }

    template <class U>
    ComPtr<U> as() const
    {
        ComPtr<U> r;
        if (m_p)
            m_p->QueryInterface(U::iid, r.putVoid());
        return r;
    }

    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.m_p == b.m_p; }
    friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.m_p == nullptr; }

private:
    T* m_p = nullptr;
};

// Creates an object of a ComObject class and returns one of its interfaces.
template <class I, class Impl, class... Args>
ComPtr<I> MakeComObject(Args&&... args)
{
    Impl* obj = new Impl(std::forward<Args>(args)...);
    ComPtr<I> r;
    // The AddRef and Release around QueryInterface keep obj alive during the call; afterwards r
    // owns the reference that QueryInterface returned.
    obj->Unknown()->AddRef();
    obj->QueryInterface(I::iid, r.putVoid());
    obj->Unknown()->Release();
    return r;
}
