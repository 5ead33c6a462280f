/* The personal-data program's entry point; the command line is ignored. */
#include "personal_data.h"

int main(void) { return personal_data_main(); }
