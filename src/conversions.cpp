#include "conversions.h"

#include "console.h"

#include <charconv>
#include <iostream>
#include <iterator>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

// Binary multiples, all exact powers of two, so every product and quotient
// below is exact unless it leaves the range of a double.
constexpr double bits_per_byte = 8;
constexpr double kilo = 1024;  // bytes in a kilobyte, kilobytes in a megabyte, bits in a kilobit
constexpr double mega = kilo * kilo;

// Clears the console so that the sentence stands at its top, scroll-back
// included. Output that is not a console gets nothing: a file or a pipe keeps
// clean text. A clear that fails is ignored.
static void clear_screen() {
    [[maybe_unused]] constexpr const char* clear = "\x1b[H\x1b[2J\x1b[3J";  // cursor home, erase screen, erase scroll-back
#ifdef _WIN32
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
        std::cout << clear << std::flush;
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
#else
    static const bool terminal = isatty(STDOUT_FILENO) == 1;  // standard output stays what it is for the run
    if (terminal) {
        std::cout << clear;
    }
#endif
}

// Asks for a quantity of `unit` and returns it.
static double ask_quantity(const char* unit) {
    std::cout << "Enter number of " << unit << " to convert: ";
    return read_number<double>(std::string("a number of ") + unit);
}

static void write_piece(const char* text) {
    std::cout << text;
}

// A figure goes out as the stream's default insertion writes it: printf's %g,
// six significant digits. std::to_chars is defined to give exactly those
// characters, and takes a fraction of the time.
static void write_piece(double figure) {
    char text[32];
    const auto end = std::to_chars(std::begin(text), std::end(text), figure, std::chars_format::general, 6).ptr;
    std::cout.write(text, end - text);
}

// Clears the console and writes the sentence, piece by piece, then an empty line.
template <typename... Pieces>
static void state(const Pieces&... pieces) {
    clear_screen();
    (write_piece(pieces), ...);
    line_end();
    line_end();
}

// The plain conversion: "<quantity> <unit> is <quantity times factor><rest>".
static void convert(const char* unit, double factor, const char* rest) {
    const double quantity = ask_quantity(unit);
    state(quantity, " ", unit, " is ", quantity * factor, rest);
}

// The first two also give kilo-units, and they get them differently: bits to
// bytes divides the bits entered, bytes to bits the bits it computed.
void bits_to_bytes() {
    const double bits = ask_quantity("bits");
    state(bits, " bits is ", bits / bits_per_byte, " bytes or ", bits / kilo, " KB's");
}

void bytes_to_bits() {
    const double bytes = ask_quantity("bytes");
    const double bits = bytes * bits_per_byte;
    state(bytes, " bytes is ", bits, " bits, or ", bits / kilo, " kilobits.");
}

// clang-format off
void bytes_to_kilobytes()     { convert("bytes",     1 / kilo, " kilobytes."); }
void kilobytes_to_bytes()     { convert("kilobytes", kilo,     " bytes."); }
void kilobytes_to_megabytes() { convert("kilobytes", 1 / kilo, " megabytes."); }
void megabytes_to_kilobytes() { convert("megabytes", kilo,     " kilobytes."); }
void bytes_to_megabytes()     { convert("bytes",     1 / mega, " megabytes."); }
void megabytes_to_bytes()     { convert("megabytes", mega,     " bytes."); }
// clang-format on
