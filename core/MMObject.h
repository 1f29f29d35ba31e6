// Base of the engine's managed objects: an intrusive reference count and a
// place in one process-wide list. Releasing never deletes; the collector
// deletes objects only when the program ends.
#pragma once

#include <list>

class MMObject {
public:
    MMObject();
    virtual ~MMObject();

    void AddRef();
    void Release();
    int GetRefCount() const { return refCount; }

    static std::list<MMObject*> objectList;
    static bool collecting;

private:
    int refCount;
};

// Deletes, in one front-to-back pass, every listed object whose count is below 1.
void CollectGarbage();
// Stops all counting, then deletes every listed object in creation order.
void DeleteAllObjects();
