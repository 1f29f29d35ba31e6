/*
 * Keeps a list of registered catchers and, for each category, a table of indexes into that list.
 * Broadcast and SendTo both go through Dispatch, which looks up the event's categories, walks
 * their tables and stops at the first refusal. Run drives it all: start-up events in a fixed
 * order, then updates and renders until one is refused, then the release event. The tables hold
 * positions, not pointers, so they must be rebuilt after each change to the list.
 */
#include "core/Kernel.h"

#include "core/Report.h"

#include <cstdio>

Kernel::Kernel() : EventCatcher(MMPointer<EventCatcher>()), quit(false), ownMask(0), startupRefused(false) {}

Kernel::~Kernel() {}

bool Kernel::AddCatcher(MMPointer<EventCatcher> catcher, uint32_t categoryMask, uint32_t priority)
{
    // Duplicates are not checked: a catcher added twice has two entries and gets a matching event
    // twice.
    entries.push_back(CatcherEntry{catcher, categoryMask, priority});
    return RebuildCategoryTables();
}

bool Kernel::SetCatcherMask(MMPointer<EventCatcher> catcher, uint32_t categoryMask, uint32_t priority)
{
    // Changes all entries of this catcher; an unregistered one changes nothing and the result is
    // still true.
    for (CatcherEntry& entry : entries) {
        if (entry.catcher == catcher) {
            entry.categoryMask = categoryMask;
            entry.priority = priority;
        }
    }
    return RebuildCategoryTables();
}

bool Kernel::RemoveCatcher(MMPointer<EventCatcher> catcher)
{
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->catcher == catcher)
            it = entries.erase(it);
        else
            ++it;
    }
    return RebuildCategoryTables();
}

bool Kernel::RebuildCategoryTables()
{
    // A mask of 18 (bits 1 and 4) puts the entry's index into the window and update tables.
    for (uint32_t c = 0; c < CategoryCount; ++c) {
        table[c].clear();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].categoryMask & CategoryBit(static_cast<EventCategory>(c)))
                table[c].push_back(static_cast<int32_t>(i));
    }
    return true;
}

bool Kernel::Broadcast(MMPointer<EventCatcher> sender, Event event)
{
    return Dispatch(sender, event, true);
}

bool Kernel::SendTo(MMPointer<EventCatcher> target, Event event)
{
    // Here the sender argument of Dispatch is the target, which gets the event only if its mask
    // covers the category.
    return Dispatch(target, event, false);
}

// The categories an event is delivered in, in delivery order.
static int CategoriesOf(uint32_t type, EventCategory categories[2])
{
    switch (type) {
    case EventLoadResources: categories[0] = CategoryResources; return 1;
    case EventOpenWindow:
    case EventQuit: categories[0] = CategoryWindow; return 1;
    case EventLoadGraphicsResources: categories[0] = CategoryGraphics; return 1;
    case EventInitialSetup: categories[0] = CategorySetup; return 1;
    case EventUpdate: categories[0] = CategoryUpdate; return 1;
    case EventRender: categories[0] = CategoryRender; return 1;
    case EventPostRender: categories[0] = CategoryPostRender; return 1;
    case EventMouse: categories[0] = CategoryMouse; return 1;
    case EventKeyboard: categories[0] = CategoryKeyboard; return 1;
    case EventReleaseResources:
        // A catcher subscribed to both categories receives the release event twice, the graphics
        // pass first.
        categories[0] = CategoryGraphics;
        categories[1] = CategoryResources;
        return 2;
    default: return 0;
    }
}

bool Kernel::Dispatch(MMPointer<EventCatcher> sender, Event event, bool toAll)
{
    EventCategory categories[2];
    int count = CategoriesOf(event.type, categories);
    if (count == 0) {
        // Only the number, as a signed decimal: the line logs and tests
        // have always matched; words around it would break them.
        ReportLine(static_cast<int32_t>(event.type));
        return true;
    }
    for (int n = 0; n < count; ++n) {
        const EventCategory c = categories[n];
        // The kernel's own handling comes before the catchers and happens for SendTo as well.
        if (ownMask & CategoryBit(c)) {
            if (!HandleOwnEvent(event)) {
                ReportLine("Error processing an internal event");
                return false;
            }
        }
        // The length is read again at every step.
        for (size_t j = 0; j < table[c].size(); ++j) {
            EventCatcher* catcher = entries[table[c][j]].catcher.Get();
            // A null sender matches no registered catcher, so a broadcast from Run leaves nobody
            // out.
            bool deliver = toAll ? catcher != sender.Get() : catcher == sender.Get();
            if (deliver && !catcher->HandleEvent(event))
                return false;
        }
    }
    return true;
}

bool Kernel::HandleOwnEvent(Event event)
{
    if (event.type == EventQuit)
        quit = true;
    return true;
}

bool Kernel::HandleEvent(Event event)
{
    // Passing itself as sender keeps a registered kernel from getting the event back and
    // recursing.
    return Broadcast(this, event);
}

bool Kernel::Run()
{
    quit = false;
    startupRefused = false;
    if (timer.IsNull())
        timer = new Timer();

    struct StartupStep {
        uint32_t type;
        const char* message;
    };
    static const StartupStep steps[] = {
        {EventLoadResources, "Error sending load resources event"},
        {EventOpenWindow, "Error sending openwindow event"},
        {EventLoadGraphicsResources, "Error sending load graphics resources event"},
        {EventInitialSetup, "Error sending initial setup event"},
    };
    Event startup;
    for (const StartupStep& step : steps) {
        startup.type = step.type;
        if (step.type == EventOpenWindow) {
            startup.window = WindowSettings();
            startup.window.caption = WindowSettings::startupCaption;
        }
        // A refusal here returns before the loop, so no release event is sent.
        quit = !Broadcast(MMPointer<EventCatcher>(), startup);
        if (quit) {
            ReportLine(step.message);
            startupRefused = true;
            return false;
        }
    }

    ownMask = CategoryBit(CategoryWindow);
    uint32_t last = timer->GetTicks();
    while (!quit) {
        uint32_t now = timer->GetTicks();
        Event frame;
        frame.type = EventUpdate;
        // Unsigned subtraction survives a wrap of the counter: from 4294967290 to 5 gives 11.
        frame.time.elapsed = now - last;
        quit = !Broadcast(MMPointer<EventCatcher>(), frame);
        if (quit)
            break;
        // The same record is reused, so rendering sees the elapsed time of its update.
        frame.type = EventRender;
        quit = !Broadcast(MMPointer<EventCatcher>(), frame);
        // Taken from before the update, so this frame's own work counts in the next elapsed time.
        last = now;
    }

    startup.type = EventReleaseResources;
    if (Broadcast(MMPointer<EventCatcher>(), startup))
        return true;
    ReportLine("Error sending release resources event");
    return false;
}
