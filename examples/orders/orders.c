/* orders: one order's form with typed fields (a read-only number, a
 * required customer, a delivery date that must exist, a quantity in a
 * range, a price with two decimals, a status from a list), a help box on
 * F1, and a yes/no question before it is saved. The order saved is printed
 * on standard output, as "number;customer;date;quantity;price;status". */
#include <cellkit/dialogs.h>
#include <stdio.h>

static char number[7], customer[31], when[9], quantity[4], price[10], status[6];
static char number_mask[] = "______", customer_mask[] = "______________________________";
static char when_mask[] = "__/__/____", quantity_mask[] = "___", price_mask[] = "_________";
static char status_mask[] = "_____";

static FIELD form[] = {
    {2, 13, 1, number, number_mask, NULL, 0}, {3, 13, 1, customer, customer_mask, NULL, 0},
    {4, 13, 1, when, when_mask, NULL, 0},     {5, 13, 1, quantity, quantity_mask, NULL, 0},
    {6, 13, 1, price, price_mask, NULL, 0},   {7, 13, 1, status, status_mask, NULL, 0},
    {0, 0, 0, NULL, NULL, NULL, 0},
};
static const char* const labels[] = {"Order",    "Customer", "Delivery",
                                     "Quantity", "Price",    "Status"};
static const char* const statuses[] = {"open", "paid", "sent", NULL};
enum { FIELDS = 6 };

static FIELD_TYPE types[FIELDS];
static FIELD_CHECK_USER checks[FIELDS + 1];

static void set_types(void) {
    int i;
    types[0].kind = FIELD_TYPE_TEXT;
    types[0].flags = FIELD_READ_ONLY;
    types[1].kind = FIELD_TYPE_TEXT;
    types[1].flags = FIELD_REQUIRED;
    types[2].kind = FIELD_TYPE_DATE;
    types[2].date_order = FIELD_DATE_DMY;
    types[2].flags = FIELD_REQUIRED;
    types[3].kind = FIELD_TYPE_INTEGER;
    types[3].min = 1;
    types[3].max = 999;
    types[3].flags = FIELD_REQUIRED;
    types[4].kind = FIELD_TYPE_DECIMAL;
    types[4].places = 2;
    types[5].kind = FIELD_TYPE_CHOICE;
    types[5].choices = statuses;
    for (i = 0; i < FIELDS; ++i) field_typed(&checks[i], &form[i], &types[i]);
    checks[FIELDS].field = NULL;
}

static void help(void) {
    DIALOG_OPTIONS o = {0};
    o.title = "Help";
    dialog_msgbox(&o,
                  "Tab and Enter go to the next field, Up to the one before.\n"
                  "F4 in Status lists the statuses.\n"
                  "F10 saves the order, Esc leaves without saving.");
}

/* The first field whose value its type refuses (from 1), or 0. */
static int first_refused(void) {
    int i;
    for (i = 0; i < FIELDS; ++i)
        if (field_type_valid(&form[i], &types[i]) != 1) return i + 1;
    return 0;
}

int main(void) {
    DIALOG_OPTIONS o = {0};
    int first = 2, saved = 0, i, key;

    set_types();
    establish_window(10, 5, 70, 14, 15, 1, 1);
    window_title(" Order ");
    for (i = 0; i < FIELDS; ++i) writeline(3, (int16_t)(2 + i), labels[i]);
    writeline(3, 9, " F1 help  F10 save  Esc leave ");
    for (i = 0; i < FIELDS; ++i) field_set(&form[i], NULL); /* blanks, as the masks need */
    field_set(&form[0], "A-1001");
    field_set(&form[5], "open");
    field_checks_user(checks);
    helpfunc = help;
    helpkey = KEY_F1;
    for (;;) {
        key = data_entry(form, 0, first);
        if (last_field() != NULL) first = (int)(last_field() - form) + 1;
        if (key == KEY_ESC) {
            o.defaultno = 1;
            if (dialog_yesno(&o, "Leave without saving the order?") == DIALOG_YES) break;
            continue;
        }
        if (key != KEY_F10) continue;
        if ((i = first_refused()) != 0) {
            dialog_msgbox(NULL, "The order is not complete: fill in the field the cursor is on.");
            first = i;
            continue;
        }
        o.defaultno = 0;
        if (dialog_yesno(&o, "Save the order?") == DIALOG_YES) {
            saved = 1;
            break;
        }
    }
    field_checks_user(NULL);
    delete_window();
    console_end();
    if (saved) {
        char value[FIELDS][32];
        for (i = 0; i < FIELDS; ++i) field_get(&form[i], value[i], sizeof value[i]);
        printf("%s;%s;%.2s/%.2s/%.4s;%s;%s;%s\n", value[0], value[1], value[2], value[2] + 2,
               value[2] + 4, value[3], value[4], value[5]);
    }
    return saved ? 0 : 1;
}
