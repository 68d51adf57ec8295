// The clear of a Windows console that takes no control sequences, called on
// a real console (window_clear_test.sh runs this in a terminal under wine):
// with a screen buffer taller than its window and full of lines, only the
// window's rows may be blanked, the lines above it must stay, and the cursor
// must stand at the window's top left. The last line has no line end, so
// that every row of the window, its last too, holds text before the clear,
// and a row the clear missed shows. Exits with 0 when all that holds, 1
// otherwise, saying what was found on standard error.

#include "platform.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr SHORT buffer_rows = 200;
constexpr int lines_written = 60;  // more than a window's rows, fewer than the buffer's

std::string line_text(int row) {
    return "console line " + std::to_string(row + 1);
}

// The characters of `row` of the buffer, trailing blanks cut.
std::string row_text(HANDLE console, SHORT row, SHORT width) {
    std::string text(static_cast<std::size_t>(width), ' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterA(console, text.data(), static_cast<DWORD>(width), COORD{0, row}, &read);
    text.resize(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace

int main() {
    const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(console, &info) ||
        !SetConsoleScreenBufferSize(console, COORD{info.dwSize.X, buffer_rows})) {
        std::fprintf(stderr, "standard output is no console whose buffer can be made taller\n");
        return 1;
    }
    for (int row = 0; row < lines_written; ++row) {
        std::printf(row + 1 < lines_written ? "%s\n" : "%s", line_text(row).c_str());
    }
    std::fflush(stdout);
    GetConsoleScreenBufferInfo(console, &info);
    const SMALL_RECT window = info.srWindow;

    std::string problems;
    for (SHORT row = window.Top; row <= window.Bottom; ++row) {
        if (row_text(console, row, info.dwSize.X) != line_text(row)) {
            problems += "row " + std::to_string(row) + " of the window did not hold its line before the clear\n";
        }
    }

    blank_console_window(console);

    for (SHORT row = 0; row < window.Top; ++row) {
        if (row_text(console, row, info.dwSize.X) != line_text(row)) {
            problems += "the line above the window at row " + std::to_string(row) + " was lost\n";
        }
    }
    for (SHORT row = window.Top; row <= window.Bottom; ++row) {
        if (!row_text(console, row, info.dwSize.X).empty()) {
            problems += "row " + std::to_string(row) + " of the window was not blanked\n";
        }
    }
    CONSOLE_SCREEN_BUFFER_INFO after;
    GetConsoleScreenBufferInfo(console, &after);
    if (after.dwCursorPosition.X != window.Left || after.dwCursorPosition.Y != window.Top) {
        problems += "the cursor is not at the window's top left\n";
    }
    if (window.Top == 0) {
        problems += "the window did not move down the buffer, so nothing above it was tried\n";
    }
    std::fprintf(stderr, "%s", problems.empty() ? "the window alone was blanked\n" : problems.c_str());
    return problems.empty() ? 0 : 1;
}
