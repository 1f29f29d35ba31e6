/*
 * Registers each managed object at construction and deletes objects from that list on request.
 * Counts start at 0 and change only through AddRef and Release, which do nothing once
 * DeleteAllObjects has begun. The destructor does not touch the list; RemoveAndDelete takes the
 * entry out first.
 */
#include "core/MMObject.h"

std::list<MMObject*> MMObject::objectList;
bool MMObject::collecting = false;

MMObject::MMObject() : refCount(0)
{
    objectList.push_back(this);
}

MMObject::~MMObject() {}

void MMObject::AddRef()
{
    if (!collecting)
        ++refCount;
}

void MMObject::Release()
{
    if (!collecting)
        --refCount;
}

// Removes every entry equal to object, keeping next valid (moved past any
// entry that goes), then deletes the object.
static void RemoveAndDelete(MMObject* object, std::list<MMObject*>::iterator& next)
{
    auto& list = MMObject::objectList;
    for (auto it = list.begin(); it != list.end();) {
        if (*it == object) {
            if (it == next)
                ++next;
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    delete object;
}

void CollectGarbage()
{
    auto it = MMObject::objectList.begin();
    while (it != MMObject::objectList.end()) {
        MMObject* object = *it;
        // Step on before deleting, since erasing the current entry would invalidate the iterator.
        ++it;
        // Deleting an object may drop the count of one already passed; that one waits for the next
        // call.
        if (object == nullptr || object->GetRefCount() < 1)
            RemoveAndDelete(object, it);
    }
}

void DeleteAllObjects()
{
    // Never reset, so counting stays off afterwards.
    MMObject::collecting = true;
    auto it = MMObject::objectList.begin();
    while (it != MMObject::objectList.end()) {
        MMObject* object = *it;
        ++it;
        RemoveAndDelete(object, it);
    }
}
