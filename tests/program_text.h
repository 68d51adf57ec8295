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

#endif
