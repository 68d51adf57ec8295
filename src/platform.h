#ifndef SIZECONV_PLATFORM_H
#define SIZECONV_PLATFORM_H

// Everything that differs by system or standard library, behind one small
// interface; platform.cpp is the one file with code for a particular system.

#include <cstddef>
#include <string>

// What one read of standard input gave: `count` bytes from `bytes`, none at
// the end of input, or the system's error number when `error` is not 0.
struct input_read {
    const char* bytes = nullptr;
    std::size_t count = 0;
    int error = 0;
};

// Reads what has arrived on standard input, as much as this file's buffer
// for it holds, waiting for at least one byte or the end of input. The bytes
// stay in that buffer until the next read. On Windows the C runtime's text
// mode applies, as it does to every Windows console program.
input_read read_standard_input();

// Writes all `count` bytes to standard output's descriptor. Returns 0, or
// the system's error number of the write that failed. On Windows the C
// runtime's text mode applies, as it does to reading.
int write_standard_output(const char* bytes, std::size_t count);

// The C library's text for the error number `error`, as strerror gives it.
std::string error_text(int error);

// Room for any number that format_number writes.
constexpr std::size_t number_size = 32;

// Writes `number` as printf's %.<digits>g does (a stream's default insertion
// is %g, six digits), at most 17 digits. Returns the end of the text written.
char* format_number(double number, int digits, char (&text)[number_size]);

// Whether standard output is a terminal that can be cleared (by its TERM)
// or a Windows console.
bool output_can_be_cleared();

// Whether what is typed on standard input is shown where standard output
// is: both are terminals (on Windows, consoles), which echo the keys typed.
bool input_echoed_with_output();

// Whether input is waiting that a read would return at once, and that the
// terminal has therefore shown already, before anything written since. A
// POSIX terminal echoes keys as they are typed, so that is any input
// waiting; a Windows console echoes them only as the program reads them, so
// there it is never so.
bool waiting_input_shown();

// Clears the screen of the terminal or console on standard output, keeping
// its scroll-back, and puts the cursor at its top left. Output written
// before must already be flushed. A clear that fails is ignored.
void clear_console();

#ifdef _WIN32
// A console that takes no control sequences: blanks the visible window of
// the console screen buffer `console` (a HANDLE) and puts the cursor at the
// window's top left. The lines above the window stay in the buffer.
void blank_console_window(void* console);
#endif

#endif
