/* Reads a window dump in X's XWD format (as `xwd` writes it) on standard
 * input and prints how many of its pixels are coloured, in per cent: a
 * pixel whose strongest and weakest primaries differ by at least a third
 * of the range, which black, white and the greys never do. The matrix
 * uses it to see whether a terminal shows the probe's colours at all.
 *   xwd -id WINDOW | matrix-xwd-colours
 * Exits with status 1, printing why, on input it cannot read. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

enum { header_words = 25 };

static uint32_t big_endian(const unsigned char* p) {
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

/* The value of the bits of mask in pixel, scaled to 0..255. */
static unsigned channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    unsigned shift = 0;
    while (!(mask >> shift & 1)) ++shift;
    const uint32_t top = mask >> shift;
    return (unsigned)((pixel & mask) >> shift) * 255u / top;
}

static int fail(const char* why) {
    fprintf(stderr, "matrix-xwd-colours: %s\n", why);
    return 1;
}

int main(void) {
    unsigned char h[header_words * 4];
    if (fread(h, 1, sizeof h, stdin) != sizeof h) return fail("no XWD header");
    uint32_t f[header_words];
    for (int i = 0; i < header_words; ++i) f[i] = big_endian(h + 4 * i);
    const uint32_t header_size = f[0], version = f[1], format = f[2], width = f[4], height = f[5],
                   byte_order = f[7], bits_per_pixel = f[11], bytes_per_line = f[12],
                   red_mask = f[14], green_mask = f[15], blue_mask = f[16], ncolors = f[19];
    if (version != 7 || format != 2) return fail("not an XWD version 7 ZPixmap");
    if (bits_per_pixel != 32 && bits_per_pixel != 24) return fail("not a 24- or 32-bit picture");
    if (width == 0 || height == 0 || width > 16384 || height > 16384 || header_size < sizeof h)
        return fail("implausible picture size");
    /* The window's name and the colour map: not needed for a true-colour picture. */
    for (uint64_t skip = (uint64_t)header_size - sizeof h + (uint64_t)ncolors * 12; skip > 0;
         --skip)
        if (getchar() == EOF) return fail("the picture ends in its header");
    unsigned char* line = malloc(bytes_per_line);
    if (line == NULL) return fail("out of memory");
    const unsigned bytes = bits_per_pixel / 8;
    if ((uint64_t)width * bytes > bytes_per_line) return fail("lines shorter than the picture");
    uint64_t coloured = 0;
    for (uint32_t y = 0; y < height; ++y) {
        if (fread(line, 1, bytes_per_line, stdin) != bytes_per_line) {
            free(line);
            return fail("the picture ends early");
        }
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = line + (size_t)x * bytes;
            uint32_t pixel = 0;
            for (unsigned b = 0; b < bytes; ++b)
                pixel |= (uint32_t)p[byte_order == 0 ? b : bytes - 1 - b] << (8 * b);
            const unsigned r = channel(pixel, red_mask), g = channel(pixel, green_mask),
                           bl = channel(pixel, blue_mask);
            const unsigned hi = r > g ? (r > bl ? r : bl) : (g > bl ? g : bl);
            const unsigned lo = r < g ? (r < bl ? r : bl) : (g < bl ? g : bl);
            if (hi - lo >= 85) ++coloured;
        }
    }
    free(line);
    printf("%u\n", (unsigned)(coloured * 100 / ((uint64_t)width * height)));
    return 0;
}
