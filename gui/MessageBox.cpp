#include "gui/MessageBox.h"

int CloseAnsweredMessageBox()
{
    return 1;
}
