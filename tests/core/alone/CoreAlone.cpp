// Core on its own, linked without SDL or any other part of the engine: a
// kernel runs its start-up, three frames on core's own clock and its
// release. Exit status 0 when every event arrived in order.
#include "core/Kernel.h"

#include <cstdio>
#include <string>

namespace {

class Counter : public EventCatcher {
public:
    Counter() : EventCatcher(MMPointer<EventCatcher>()) {}
    bool HandleEvent(Event event) override
    {
        seen += std::to_string(event.type) + " ";
        return event.type != EventUpdate || ++updates < 3;
    }
    std::string seen;
    int updates = 0;
};

} // namespace

int main()
{
    MMPointer<Kernel> kernel(new Kernel());
    Counter* counter = new Counter();
    kernel->AddCatcher(counter, inputCatcherMask | applicationMask, inputCatcherPriority);
    const bool ran = kernel->Run();
    const std::string expected = "16 17 18 19 20 21 20 21 20 26 26 ";
    const bool ok = ran && counter->seen == expected;
    if (!ok)
        std::fprintf(stderr, "events: %s\n", counter->seen.c_str());
    kernel = nullptr;
    CollectGarbage();
    DeleteAllObjects();
    return ok ? 0 : 1;
}
