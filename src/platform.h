#ifndef SIZECONV_PLATFORM_H
#define SIZECONV_PLATFORM_H

// Everything that differs by system or standard library, behind one small
// interface; platform.cpp is the one file with code for a particular system.
// It also defines clear_screen, which console.h declares.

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

// The C library's text for the error number `error`, as strerror gives it.
std::string error_text(int error);

// Room for any figure that format_figure writes.
constexpr std::size_t figure_size = 32;

// Writes `figure` as a stream's default insertion does, which is printf's %g:
// six significant digits. Returns the end of the text written.
char* format_figure(double figure, char (&text)[figure_size]);

#endif
