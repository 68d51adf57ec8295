/* The floor for the benchmark: writes exactly what sizeconv writes for a
 * session of N conversions of "3 5000" ended by 9, one write(2) for each
 * line, as sizeconv's line discipline does, and does nothing else: no input,
 * no number reading or writing, no C++ runtime.
 *
 * usage: floor N
 */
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
    static const char *const lines[] = {
        "Hello World! I help with file size conversions.\n",
        "\n",
        "\n",
        "1 -> to run a bit to byte conversion\n",
        "2 -> to run a byte to bit conversion\n",
        "3 -> to run a byte to kilobyte conversion\n",
        "4 -> to run a kilobyte to byte conversion\n",
        "5 -> to run a kilobyte to megabyte conversion\n",
        "6 -> to run a megabyte to kilobyte conversion\n",
        "7 -> to run a byte to megabyte conversion\n",
        "8 -> to run a megabyte to byte conversion\n",
        "9 -> to exit\n",
        "\n",
        "Press a number: \n",
    };
    for (size_t i = 0; i < sizeof lines / sizeof lines[0]; ++i) {
        line(lines[i]);
    }
}

int main(int argc, char **argv) {
    const long conversions = argc > 1 ? atol(argv[1]) : 0;
    for (long i = 0; i < conversions; ++i) {
        menu();
        line("Enter number of bytes to convert: 5000 bytes is 4.88281 kilobytes.\n");
        line("\n");
    }
    menu();
    return 0;
}
