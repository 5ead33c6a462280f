/* Both faces name the same objects: the address of every function and
 * global taken through the layers' headers (layers_addresses.c) equals the
 * one taken through <cellkit/cellkit.h> (prefixed_addresses.c), in the
 * order both lists give them. The two lists are generated from the headers
 * (compare_headers.py --emit), so a new call is compared as soon as it is
 * declared. */
#include <stdio.h>
#include <string.h>

typedef void (*any_function)(void);
extern const any_function layers_functions[], prefixed_functions[];
extern const void* const layers_globals[];
extern const void* const prefixed_globals[];
extern const char* const layers_names[];
extern const char* const prefixed_names[];
extern const int layers_counts[2], prefixed_counts[2];

int main(void) {
    int failures = 0, i;
    if (layers_counts[0] != prefixed_counts[0] || layers_counts[1] != prefixed_counts[1] ||
        layers_counts[0] == 0 || layers_counts[1] == 0) {
        fprintf(stderr, "the lists differ in length or are empty\n");
        return 1;
    }
    for (i = 0; i < layers_counts[0]; ++i)
        if (layers_functions[i] != prefixed_functions[i] || layers_functions[i] == 0) {
            fprintf(stderr, "%s: not the same function through both headers\n", layers_names[i]);
            ++failures;
        }
    for (i = 0; i < layers_counts[1]; ++i)
        if (layers_globals[i] != prefixed_globals[i] || layers_globals[i] == 0) {
            fprintf(stderr, "%s: not the same object through both headers\n",
                    layers_names[layers_counts[0] + i]);
            ++failures;
        }
    for (i = 0; i < layers_counts[0] + layers_counts[1]; ++i)
        if (strcmp(layers_names[i], prefixed_names[i]) != 0) ++failures;
    printf("%d functions and %d globals, the same through both headers\n", layers_counts[0],
           layers_counts[1]);
    return failures == 0 ? 0 : 1;
}
