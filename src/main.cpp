// sizeconv: converts a quantity of data between bits, bytes, kilobytes and
// megabytes, one menu choice at a time, until a number outside 1 to 8.

#include "console.h"
#include "conversions.h"

#include <cstdlib>
#include <exception>
#include <iterator>

// The menu: each line with the conversion it runs, in the order shown, and
// last the line for leaving. The number of a line is its place in the table,
// counted from 1.
struct menu_entry {
    const char* line;
    void (*convert)();  // none for leaving
};
static constexpr menu_entry menu[] = {
    {"1 -> to run a bit to byte conversion", bits_to_bytes},
    {"2 -> to run a byte to bit conversion", bytes_to_bits},
    {"3 -> to run a byte to kilobyte conversion", bytes_to_kilobytes},
    {"4 -> to run a kilobyte to byte conversion", kilobytes_to_bytes},
    {"5 -> to run a kilobyte to megabyte conversion", kilobytes_to_megabytes},
    {"6 -> to run a megabyte to kilobyte conversion", megabytes_to_kilobytes},
    {"7 -> to run a byte to megabyte conversion", bytes_to_megabytes},
    {"8 -> to run a megabyte to byte conversion", megabytes_to_bytes},
    {"9 -> to exit", nullptr},
};

// The menu's own number for leaving, its last line; the end of input leaves
// as it does, and so does any number that is not a conversion's.
constexpr int exit_choice = static_cast<int>(std::size(menu));

// Writes the menu and its prompt, then returns the number chosen.
static int show_menu() {
    for (const menu_entry& entry : menu) {
        write_line(entry.line);
    }
    end_line_and_flush();
    write_text("Press a number: ");
    const int choice = read_choice(exit_choice);
    end_line_and_flush();
    return choice;
}

// Reads and writes report their failures without throwing; anything else
// (memory running out, say) still ends the run with a message.
int main() try {
    for (;;) {
        write_line("Hello World! I help with file size conversions.");
        end_line_and_flush();
        end_line_and_flush();
        const int choice = show_menu();
        if (choice < 1 || choice >= exit_choice) {
            break;
        }
        menu[choice - 1].convert();
    }
    flush_output();
    return EXIT_SUCCESS;
} catch (const std::exception& problem) {
    fail(problem.what());
}
