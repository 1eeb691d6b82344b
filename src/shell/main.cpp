#include "shell/MainForm.h"

int main()
{
    return quorvane::RunApplication();
}
