// app/main/Main.cpp
// Entry point of Kyvolon.exe: the one application object and the class
// library's start, which runs CJXApp::InitInstance and the message loop.
#include <windows.h>

#include "app/JXApp.h"

namespace {

CJXApp theApp;

} // namespace

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, LPWSTR cmdLine, int show)
{
    return AfxWinMain(inst, cmdLine, show);
}
