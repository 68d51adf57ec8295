#include "platform.h"

#include "console.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#ifdef SIZECONV_NO_TO_CHARS
#include <cstdio>
#else
#include <charconv>
#include <iterator>
#endif

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr const char* clear_sequence = "\x1b[H\x1b[2J\x1b[3J";  // cursor home, erase screen, erase scroll-back

// Standard input's buffer, which every read fills as far as it goes.
char input_buffer[65536];

// One read of standard input's descriptor into `buffer`, as the system does it.
#ifdef _WIN32
int read_into(char (&buffer)[sizeof input_buffer]) {
    return _read(0, buffer, sizeof buffer);
}
#else
ssize_t read_into(char (&buffer)[sizeof input_buffer]) {
    return read(STDIN_FILENO, buffer, sizeof buffer);
}
#endif

}  // namespace

input_read read_standard_input() {
    for (;;) {
        const auto got = read_into(input_buffer);
        if (got >= 0) {
            return {input_buffer, static_cast<std::size_t>(got), 0};
        }
        if (errno != EINTR) {  // a signal's interruption is no error
            return {input_buffer, 0, errno};
        }
    }
}

#ifdef _WIN32

void clear_screen() {
    const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode)) {
        return;  // not a console
    }
    // A console that takes control sequences clears its scroll-back too; the
    // mode is put back once they are through, as the rest is plain text.
    // (A test build defines SIZECONV_OLD_CONSOLE to try the other way.)
#ifndef SIZECONV_OLD_CONSOLE
    if (SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
        std::cout << clear_sequence << std::flush;
        SetConsoleMode(console, mode);
        return;
    }
#endif
    // An older console: blank its whole buffer and put the cursor home.
    CONSOLE_SCREEN_BUFFER_INFO buffer;
    if (!GetConsoleScreenBufferInfo(console, &buffer)) {
        return;
    }
    const DWORD cells = static_cast<DWORD>(buffer.dwSize.X) * static_cast<DWORD>(buffer.dwSize.Y);
    const COORD home = {0, 0};
    DWORD done = 0;
    FillConsoleOutputCharacterA(console, ' ', cells, home, &done);
    FillConsoleOutputAttribute(console, buffer.wAttributes, cells, home, &done);
    SetConsoleCursorPosition(console, home);
}

#else

void clear_screen() {
    static const bool terminal = isatty(STDOUT_FILENO) == 1;  // standard output stays what it is for the run
    if (terminal) {
        std::cout << clear_sequence;
    }
}

#endif

std::string error_text(int error) {
#ifdef _WIN32
    // The same table as strerror's, without its shared buffer, which Visual
    // C++ deprecates (both its C runtime and MinGW's have strerror_s).
    char text[256] = {};
    if (strerror_s(text, sizeof text, error) != 0) {
        return "error " + std::to_string(error);
    }
    return text;
#else
    return std::strerror(error);
#endif
}

#ifdef SIZECONV_NO_TO_CHARS

// Where the library has no std::to_chars for double (older macOS), the C
// library's printf writes the same characters.
char* format_figure(double figure, char (&text)[figure_size]) {
    const int length = std::snprintf(text, figure_size, "%g", figure);
    return text + (length > 0 ? length : 0);
}

#else

// std::to_chars is defined to write exactly what printf's %g writes, and
// takes a fraction of its time.
char* format_figure(double figure, char (&text)[figure_size]) {
    return std::to_chars(std::begin(text), std::end(text), figure, std::chars_format::general, 6).ptr;
}

#endif
