/* A form whose fields check what is typed into them: its record, and the
 * routine that runs it, kept apart from main so that the showcase and the
 * tests can run it too. */
#ifndef CELLKIT_EXAMPLE_VALIDATED_FORM_H
#define CELLKIT_EXAMPLE_VALIDATED_FORM_H

#ifdef __cplusplus
extern "C" {
#endif

/* What the user types: one character per input position and a zero byte. */
struct validated {
    char phone[15]; /* digits only, under "(___) ___-____ ext.____" */
    char date[9];   /* day, month, year: digits only, under "__/__/____" */
    char code[7];   /* letters or digits, raised to upper case */
};

extern struct validated entered;

/* Whether the eight characters at date (day, month, year, as the date field
 * stores them) name a day of the calendar; eight blanks (nothing entered)
 * count as a date too. */
int date_exists(const char* date);

/* Opens the " Validated " window at columns 15..65, rows 5..12 over the
 * saved screen, labels and runs the form from its first field with blanked
 * buffers and the fields' checks in force, then takes the checks away and
 * closes the window, putting the screen back. The date field cannot be left
 * by any key but Esc while it holds a day that does not exist: the bell
 * rings and the cursor goes to the day. Returns 0; 1, drawing nothing and
 * reading no key, when the window is refused (no memory to save the screen
 * beneath: the window count does not grow). */
int validated_form_run(void);

#ifdef __cplusplus
}
#endif

#endif
