// Intrusive smart pointer over MMObject: counts references, never deletes.
// While the collector deletes everything (MMObject::collecting), pointers do
// not touch their targets at all, since a target may already be gone.
#pragma once

#include "core/MMObject.h"

template <class T> class MMPointer {
public:
    MMPointer() : pointer(nullptr) {}
    MMPointer(T* target) : pointer(nullptr) { *this = target; }
    MMPointer(const MMPointer& other) : pointer(nullptr) { *this = other.pointer; }
    template <class U> MMPointer(const MMPointer<U>& other) : pointer(nullptr) { *this = other.Get(); }
    ~MMPointer()
    {
        if (pointer && !MMObject::collecting)
            pointer->Release();
    }

    // Release the old target, store, then take the new one; self-assignment is
    // harmless because a release never deletes.
    MMPointer& operator=(T* target)
    {
        if (pointer && !MMObject::collecting)
            pointer->Release();
        pointer = target;
        if (pointer && !MMObject::collecting)
            pointer->AddRef();
        return *this;
    }
    MMPointer& operator=(const MMPointer& other) { return *this = other.pointer; }

    T* operator->() const { return pointer; }
    T* Get() const { return pointer; }
    bool IsNull() const { return pointer == nullptr; }
    bool operator==(const MMPointer& other) const { return pointer == other.pointer; }

private:
    T* pointer;
};
