/*
 * Stores the parent given at construction for derived catchers to use.
 */
#include "core/EventCatcher.h"

EventCatcher::EventCatcher(MMPointer<EventCatcher> initialParent) : parent(initialParent) {}

EventCatcher::~EventCatcher() {}
