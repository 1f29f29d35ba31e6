// Abstract receiver of events.
#pragma once

#include "core/Event.h"
#include "core/MMObject.h"
#include "core/MMPointer.h"

class EventCatcher : public MMObject {
public:
    explicit EventCatcher(MMPointer<EventCatcher> initialParent);
    ~EventCatcher() override;

    // True when the event was handled or ignored, false to refuse it, which
    // stops its delivery and fails the sender's broadcast.
    virtual bool HandleEvent(Event event) = 0;

protected:
    MMPointer<EventCatcher> parent;
};
