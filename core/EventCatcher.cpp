/*
 * Holds the parent through a counting pointer; an empty parent is allowed, as Kernel shows.
 */
#include "core/EventCatcher.h"

EventCatcher::EventCatcher(MMPointer<EventCatcher> parent_) : parent(parent_) {}

EventCatcher::~EventCatcher() {}
