// The game on Windows is a desktop program: started from Explorer it opens
// no console window. Started from a Command Prompt or PowerShell it still
// answers there, as on Linux: standard output and error, where the shell did
// not redirect them, are attached to the console of the process that started
// the game. Lines end in \n alone, as on Linux, so a script can compare the
// tool modes' reports byte for byte.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace {

bool isOpen(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// A desktop program's streams start with no descriptor at all, and Wine's C
// runtime (unlike Windows') reopens only a stream that has one: the stream
// gets its usual number, on the console, before it is reopened there.
void useConsoleFor(FILE* stream, DWORD which, int number) {
    if (_fileno(stream) < 0) {
        const int console = _open("CONOUT$", _O_WRONLY | _O_BINARY);
        if (console < 0) return;
        const bool given = _dup2(console, number) == 0;
        _close(console);
        if (!given) return;
        stream->_file = number;
    }
    if (std::freopen("CONOUT$", "w", stream) != nullptr) {
        SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
    }
}

// Before main, so the tool modes and the log find their streams ready.
struct ConsoleBridge {
    ConsoleBridge() {
        const bool output = isOpen(STD_OUTPUT_HANDLE);
        const bool error = isOpen(STD_ERROR_HANDLE);
        if ((!output || !error) && AttachConsole(ATTACH_PARENT_PROCESS)) {
            if (!output) useConsoleFor(stdout, STD_OUTPUT_HANDLE, 1);
            if (!error) useConsoleFor(stderr, STD_ERROR_HANDLE, 2);
        }
        _setmode(_fileno(stdout), _O_BINARY);
        _setmode(_fileno(stderr), _O_BINARY);
    }
};

const ConsoleBridge bridge;

}  // namespace
