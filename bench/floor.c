/* The floor for the benchmark: writes exactly what sizeconv writes for a
 * session of N conversions of 5000 bytes to kilobytes ended by the number
 * for leaving, one write(2) for each line, as sizeconv's line discipline
 * does, and does nothing else: no input, no number reading or writing, no
 * C++ runtime. Its texts, menu_lines and conversion_line, come from
 * floor_text.h, which bench/run makes from tests/program_face.txt.
 *
 * usage: floor N
 */
#include "floor_text.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void line(const char *text) {
    size_t left = strlen(text);
    while (left > 0) {
        const ssize_t wrote = write(STDOUT_FILENO, text, left);
        if (wrote < 0) {
            exit(1);
        }
        text += wrote;
        left -= (size_t)wrote;
    }
}

static void menu(void) {
    for (size_t i = 0; i < sizeof menu_lines / sizeof menu_lines[0]; ++i) {
        line(menu_lines[i]);
    }
}

int main(int argc, char **argv) {
    const long conversions = argc > 1 ? atol(argv[1]) : 0;
    for (long i = 0; i < conversions; ++i) {
        menu();
        line(conversion_line);
        line("\n");
    }
    menu();
    return 0;
}
