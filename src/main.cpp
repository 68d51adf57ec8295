// sizeconv: converts a quantity of data between bits, bytes, kilobytes and
// megabytes, one menu choice at a time, until a number outside 1 to 8.

#include "console.h"
#include "conversions.h"

#include <cstdlib>
#include <exception>
#include <iostream>

// The menu's own number for leaving; the end of input leaves as it does.
constexpr int exit_choice = 9;

// Writes the menu and its prompt, then returns the number chosen.
static int show_menu() {
    static constexpr const char* menu[] = {
        "1 -> to run a bit to byte conversion",
        "2 -> to run a byte to bit conversion",
        "3 -> to run a byte to kilobyte conversion",
        "4 -> to run a kilobyte to byte conversion",
        "5 -> to run a kilobyte to megabyte conversion",
        "6 -> to run a megabyte to kilobyte conversion",
        "7 -> to run a byte to megabyte conversion",
        "8 -> to run a megabyte to byte conversion",
        "9 -> to exit",
    };
    for (const char* line : menu) {
        write_line(line);
    }
    line_end();
    write_text("Press a number: ");
    const int choice = read_choice(exit_choice);
    line_end();
    return choice;
}

// Reads and writes report their failures without throwing; anything else
// (memory running out, say) still ends the run with a message.
int main() try {
    // Standard output through its own buffer, not C stdio's; every line is
    // still flushed as it ends.
    std::ios::sync_with_stdio(false);

    static constexpr void (*const conversions[])() = {
        bits_to_bytes,          bytes_to_bits,          bytes_to_kilobytes, kilobytes_to_bytes,
        kilobytes_to_megabytes, megabytes_to_kilobytes, bytes_to_megabytes, megabytes_to_bytes,
    };
    for (;;) {
        write_line("Hello World! I help with file size conversions.");
        line_end();
        line_end();
        const int choice = show_menu();
        if (choice < 1 || choice > 8) {
            break;
        }
        conversions[choice - 1]();
    }
    flush_output();
    return EXIT_SUCCESS;
} catch (const std::exception& problem) {
    fail(problem.what());
}
