// What one run of cellkit-dialog was asked for: the box, its text and
// size, its items or fields, and the options that change how it looks,
// what it answers and where the answer goes.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cellkit::dialog_cmd {

enum class BoxKind {
    msgbox,
    yesno,
    infobox,
    inputbox,
    passwordbox,
    textbox,
    gauge,
    menu,
    checklist,
    radiolist,
    form,
    passwordform,
    mixedform,
    maskedform,
};

// One line of a menu, check list or radio list.
struct Item {
    std::string tag;
    std::string text;
    bool on = false;  // check and radio lists: chosen at the start
};

// How a form field is edited.
enum class FieldKind { normal = 0, hidden = 1, read_only = 2 };

// One field of a form, at 1-based rows and columns inside the form's area.
struct FormField {
    std::string label;
    int label_row = 0;
    int label_col = 0;
    std::string value;
    int row = 0;
    int col = 0;
    int shown = 0;   // cells the field shows; 0 (or less) shows it without letting it change
    int length = 0;  // characters it takes; 0 means as many as it shows
    FieldKind kind = FieldKind::normal;
    std::string mask;   // masked forms: the display mask (each '_' an input position), or ""
    std::string check;  // masked forms: the typed check, or ""
};

struct Request {
    BoxKind kind = BoxKind::msgbox;
    std::string text;  // the prompt, or the file of a text box
    int height = 0;    // 0: fit the text; -1: the whole screen
    int width = 0;
    int list_height = 0;              // rows of a list or form; 0: as many as fit
    std::optional<std::string> init;  // input box's start value
    int percent = 0;                  // gauge's start value
    std::vector<Item> items;
    std::vector<FormField> fields;

    std::string title;
    std::string backtitle;
    bool clear = false;
    bool separate_output = false;
    bool single_quoted = false;
    bool defaultno = false;
    bool no_cancel = false;
    bool insecure = false;
    bool unmasked = false;  // masked forms: write the typed characters without the mask's literals
    bool cr_wrap = false;   // line ends in the text break lines instead of being blanks
    bool colors = false;    // \Z sequences in the text are colour codes, left out here
    std::optional<std::string> default_item;
    std::string yes_label = "Yes";
    std::string no_label = "No";
    std::string ok_label = "OK";
    std::string cancel_label = "Cancel";
    std::string exit_label = "EXIT";

    int output_fd = 2;      // where the answer goes: standard error unless asked otherwise
    int sleep_seconds = 0;  // how long the screen stays as the box left it before the end
};

}  // namespace cellkit::dialog_cmd
