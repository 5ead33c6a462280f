/* The validated-form program's entry point; the command line is ignored. */
#include <cellkit/entry.h>
#include <stdio.h>

#include "validated_form.h"

int main(void) {
    /* Shift+Tab goes back a field, keys without a use type nothing, and an
     * insertion never pushes a typed character out of a full field. */
    field_guards(1);
    if (validated_form_run() != 0) {
        /* Without its window the form would be placed relative to nothing. */
        fputs("validated-form: no memory to save the screen under the form's window\n", stderr);
        return 1;
    }
    return 0;
}
