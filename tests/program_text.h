#ifndef SIZECONV_TESTS_PROGRAM_TEXT_H
#define SIZECONV_TESTS_PROGRAM_TEXT_H

// The program's own text, as the tests expect it.

#include <string>

// One whole menu, from the greeting to the prompt.
inline const std::string menu =
    "Hello World! I help with file size conversions.\n"
    "\n"
    "\n"
    "1 -> to run a bit to byte conversion\n"
    "2 -> to run a byte to bit conversion\n"
    "3 -> to run a byte to kilobyte conversion\n"
    "4 -> to run a kilobyte to byte conversion\n"
    "5 -> to run a kilobyte to megabyte conversion\n"
    "6 -> to run a megabyte to kilobyte conversion\n"
    "7 -> to run a byte to megabyte conversion\n"
    "8 -> to run a megabyte to byte conversion\n"
    "9 -> to exit\n"
    "\n"
    "Press a number: ";

// What each menu line offers, by its number (index 0 unused): the unit a
// quantity is typed in, the unit it is converted to, and the unit of the
// sentence's third figure, if it has one.
struct conversion {
    const char* from;
    const char* to;
    const char* third;
};
inline const conversion conversions[] = {
    {"", "", nullptr},
    {"bits", "bytes", "kilobits"},
    {"bytes", "bits", "kilobits"},
    {"bytes", "kilobytes", nullptr},
    {"kilobytes", "bytes", nullptr},
    {"kilobytes", "megabytes", nullptr},
    {"megabytes", "kilobytes", nullptr},
    {"bytes", "megabytes", nullptr},
    {"megabytes", "bytes", nullptr},
};

// The prompt for the quantity of the conversion `choice`, 1 to 8.
inline std::string prompt(int choice) {
    return std::string("Enter number of ") + conversions[choice].from + " to convert: ";
}

#endif
