// Opens and closes the engine's window like a test would, then ends; with
// the argument "leak" it first loses an image that engine code allocated.
// The leak-check test runs it to prove that the sanitizer build's leak
// checker stays quiet about the system libraries and still reports ours.
#include "core/Kernel.h"
#include "core/MMObject.h"
#include "platform/GLRender.h"
#include "platform/Image.h"

#include <SDL/SDL.h>
#include <cstring>

int main(int argc, char** argv)
{
    bool leak = argc > 1 && std::strcmp(argv[1], "leak") == 0;
    {
        MMPointer<Kernel> kernel = new Kernel();
        MMPointer<GLRender> render = new GLRender(kernel);
        if (!render->OpenWindow("leak probe", 64, 64, 24, false))
            return 2;
        if (leak) {
            Image* lost = new Image();
            lost->Create(8, 8);
            lost = nullptr;
        }
        render->CloseWindow();
    }
    SDL_Quit();
    DeleteAllObjects();
    return 0;
}
