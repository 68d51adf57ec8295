#include "platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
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
#include <poll.h>
#include <unistd.h>
#endif

namespace {

// Cursor home and erase the screen. Not ESC[3J: the scroll-back holds the
// user's own earlier work, which is not this program's to erase.
constexpr char clear_sequence[] = "\x1b[H\x1b[2J";

// Standard input's buffer, which every read fills as far as it goes.
char input_buffer[65536];

// One read of standard input's descriptor into `buffer`, and one write of
// `count` bytes to standard output's, as the system does them. (A write is a
// line and a prompt at most, far within Windows' unsigned int.)
#ifdef _WIN32
int read_into(char (&buffer)[sizeof input_buffer]) {
    return _read(0, buffer, sizeof buffer);
}
int write_from(const char* bytes, std::size_t count) {
    const int wrote = _write(1, bytes, static_cast<unsigned int>(count));
    // A pipe whose reader has gone is a broken pipe, whatever errno the C
    // runtime gives it (wine's gives EINVAL).
    if (wrote < 0 && (GetLastError() == ERROR_NO_DATA || GetLastError() == ERROR_BROKEN_PIPE)) {
        errno = EPIPE;
    }
    return wrote;
}
#else
ssize_t read_into(char (&buffer)[sizeof input_buffer]) {
    return read(STDIN_FILENO, buffer, sizeof buffer);
}
ssize_t write_from(const char* bytes, std::size_t count) {
    return write(STDOUT_FILENO, bytes, count);
}
#endif

}  // namespace

// The program sets no signal handler, so no signal interrupts a read or a
// write with EINTR: one it ignores is not delivered, and after a stop the
// call goes on.
input_read read_standard_input() {
    const auto got = read_into(input_buffer);
    if (got < 0) {
        return {input_buffer, 0, errno};
    }
    return {input_buffer, static_cast<std::size_t>(got), 0};
}

// A write may take only the first part of the bytes, as at a file-size
// limit; the next write then says why.
int write_standard_output(const char* bytes, std::size_t count) {
    while (count > 0) {
        const auto wrote = write_from(bytes, count);
        if (wrote < 0) {
            return errno;
        }
        if (wrote == 0) {
            return EIO;  // a device may take nothing and give no reason; trying again would never end
        }
        bytes += wrote;
        count -= static_cast<std::size_t>(wrote);
    }
    return 0;
}

#ifdef _WIN32

void blank_console_window(void* console) {
    CONSOLE_SCREEN_BUFFER_INFO buffer;
    if (!GetConsoleScreenBufferInfo(console, &buffer)) {
        return;
    }
    // The window's rows, whole, as one run of cells from its top row's start.
    const SMALL_RECT window = buffer.srWindow;
    const DWORD cells = static_cast<DWORD>(buffer.dwSize.X) * static_cast<DWORD>(window.Bottom - window.Top + 1);
    const COORD top_row = {0, window.Top};
    DWORD done = 0;
    FillConsoleOutputCharacterA(console, ' ', cells, top_row, &done);
    FillConsoleOutputAttribute(console, buffer.wAttributes, cells, top_row, &done);
    SetConsoleCursorPosition(console, COORD{window.Left, window.Top});
}

namespace {

bool is_console(DWORD handle) {
    const HANDLE console = GetStdHandle(handle);
    DWORD mode = 0;
    return console != INVALID_HANDLE_VALUE && console != nullptr && GetConsoleMode(console, &mode);
}

}  // namespace

bool output_can_be_cleared() {
    return is_console(STD_OUTPUT_HANDLE);
}

bool input_echoed_with_output() {
    return is_console(STD_INPUT_HANDLE) && is_console(STD_OUTPUT_HANDLE);
}

bool waiting_input_shown() {
    return false;
}

void clear_console() {
    const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(console, &mode)) {
        return;
    }
    // A console that takes control sequences gets the terminal's; the mode
    // is put back once they are through, as the rest is plain text.
    if (SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
        write_standard_output(clear_sequence, sizeof clear_sequence - 1);
        SetConsoleMode(console, mode);
    } else {
        blank_console_window(console);
    }
}

std::string error_text(int error) {
    // The same table as strerror's, without its shared buffer, which Visual
    // C++ deprecates (both its C runtime and MinGW's have strerror_s).
    // It fails only for a buffer it cannot write to; a number it does not
    // know gets "Unknown error".
    char text[256] = {};
    strerror_s(text, sizeof text, error);
    return text;
}

#else

// A terminal whose TERM is unset, empty or "dumb" (Emacs's shell, some
// editors' panes, a capture of a session) says that it cannot clear: it
// would show the clear's bytes as text.
bool output_can_be_cleared() {
    const char* terminal = std::getenv("TERM");
    const bool can_clear = terminal != nullptr && *terminal != '\0' && std::strcmp(terminal, "dumb") != 0;
    return can_clear && isatty(STDOUT_FILENO) == 1;
}

bool input_echoed_with_output() {
    return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

// Asked without waiting; a poll that fails says nothing is waiting.
bool waiting_input_shown() {
    pollfd standard_input = {STDIN_FILENO, POLLIN, 0};
    return poll(&standard_input, 1, 0) == 1;
}

void clear_console() {
    write_standard_output(clear_sequence, sizeof clear_sequence - 1);
}

std::string error_text(int error) {
    return std::strerror(error);
}

#endif

#ifdef SIZECONV_NO_TO_CHARS

// Where the library has no std::to_chars for double (older macOS), the C
// library's printf writes the same characters.
char* format_number(double number, int digits, char (&text)[number_size]) {
    return text + std::snprintf(text, number_size, "%.*g", digits, number);
}

#else

// std::to_chars is defined to write exactly what printf's %.<digits>g
// writes, and takes a fraction of its time.
char* format_number(double number, int digits, char (&text)[number_size]) {
    return std::to_chars(std::begin(text), std::end(text), number, std::chars_format::general, digits).ptr;
}

#endif
