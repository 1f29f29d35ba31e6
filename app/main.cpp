// The demonstration's entry point.
#include "app/Application.h"
#include "core/Debug.h"

int main()
{
    EnableCallTrace();
    MMPointer<Application> application(new Application());
    bool ran = application->Run();
    application = nullptr;
    CollectGarbage();
    DeleteAllObjects();
    // A refused start-up (no display, no window) is a failure, not a normal end.
    return ran ? 0 : 1;
}
