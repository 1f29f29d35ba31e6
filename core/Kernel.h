// Routes every event synchronously to the catchers subscribed to its
// categories, and runs the main loop.
#pragma once

#include "core/EventCatcher.h"
#include "core/Timer.h"

#include <cstdint>
#include <vector>

struct CatcherEntry {
    MMPointer<EventCatcher> catcher;
    uint32_t categoryMask;
    uint32_t priority; // kept, never consulted: delivery follows registration order
};

class Kernel : public EventCatcher {
public:
    Kernel();
    ~Kernel() override;

    bool AddCatcher(MMPointer<EventCatcher> catcher, uint32_t categoryMask, uint32_t priority);
    bool SetCatcherMask(MMPointer<EventCatcher> catcher, uint32_t categoryMask, uint32_t priority);
    bool RemoveCatcher(MMPointer<EventCatcher> catcher);
    bool RebuildCategoryTables();

    bool Broadcast(MMPointer<EventCatcher> sender, Event event);
    bool SendTo(MMPointer<EventCatcher> target, Event event);
    bool Dispatch(MMPointer<EventCatcher> sender, Event event, bool toAll);

    bool HandleOwnEvent(Event event);
    bool HandleEvent(Event event) override;

    // False when a start-up event or the release event was refused.
    bool Run();

    const std::vector<CatcherEntry>& GetEntries() const { return entries; }
    const std::vector<int32_t>& GetTable(int category) const { return table[category]; }
    // Whether the last Run ended before its loop because a start-up event was refused.
    bool StartupRefused() const { return startupRefused; }

private:
    std::vector<int32_t> table[CategoryCount];
    std::vector<CatcherEntry> entries;
    bool quit;
    uint32_t ownMask;
    MMPointer<Timer> timer;
    bool startupRefused;
};
