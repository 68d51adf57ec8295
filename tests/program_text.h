#ifndef SIZECONV_TESTS_PROGRAM_TEXT_H
#define SIZECONV_TESTS_PROGRAM_TEXT_H

// The program's own text, as the tests expect it.

#include "menu_text.h"  // tests/menu.txt, made into the string menu_text by the build

#include <string>

// One whole menu, from the greeting to the prompt.
inline const std::string menu = menu_text;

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
