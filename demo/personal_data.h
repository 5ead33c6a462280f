/* The personal-data form: its record, masks and template, and the routine
 * that runs it, kept apart from main so that tests can drive it. */
#ifndef CELLKIT_DEMO_PERSONAL_DATA_H
#define CELLKIT_DEMO_PERSONAL_DATA_H

#include <cellkit/entry.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What the user types: one character per input position and a zero byte. */
struct config {
    char name[36];
    char acctno[21];
    char password[11];
    char phone[15];
};

extern struct config cfg;
extern char txtmask[];         /* 35 underscores, shared by three fields */
extern char phmask[];          /* "(___) ___-____ ext.____" */
extern FIELD pers_template[5]; /* four fields and the ending record */

/* Opens the " Personal Data " window at columns 15..65, rows 5..12 over the
 * saved screen, labels and runs the form from its first field with blanked
 * buffers, and closes the window, putting the screen back. Returns 0, the
 * program's exit status.
 * When the window is refused (no memory to save the screen beneath: the
 * window count does not grow), nothing is drawn and no key is read: a
 * one-line message goes to standard error and the result is 1, so that the
 * failure does not pass for success. */
int personal_data_main(void);

#ifdef __cplusplus
}
#endif

#endif
