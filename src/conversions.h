#ifndef SIZECONV_CONVERSIONS_H
#define SIZECONV_CONVERSIONS_H

// The eight conversions of the menu, in its order. Each asks for a quantity,
// clears the console and writes one sentence that states the quantity
// converted, followed by an empty line.
void bits_to_bytes();
void bytes_to_bits();
void bytes_to_kilobytes();
void kilobytes_to_bytes();
void kilobytes_to_megabytes();
void megabytes_to_kilobytes();
void bytes_to_megabytes();
void megabytes_to_bytes();

#endif
