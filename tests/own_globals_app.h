/* What own_globals.c asks of the application's own half: where its globals
 * are, what they hold, and how often its own window() ran. */
#ifndef OWN_GLOBALS_APP_H
#define OWN_GLOBALS_APP_H

const void* app_mask(void);
const void* app_editing(void);
const void* app_spaces(void);
const void* app_wkw(void);
int app_editing_value(void);
int app_window_calls(void);
const char* app_spaces_text(void);

#endif
