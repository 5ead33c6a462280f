// The command line of cellkit-dialog: tables of the common options and of
// the boxes, and the reader that walks argv through them.
#include "options.hpp"

#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#include "checks.hpp"

namespace cellkit::dialog_cmd {
namespace {

// Options that only switch something on.
struct FlagOption {
    std::string_view name;
    bool Request::*member;  // null: accepted and changes nothing here
};
constexpr std::array flag_options{
    FlagOption{"--clear", &Request::clear},
    FlagOption{"--separate-output", &Request::separate_output},
    FlagOption{"--single-quoted", &Request::single_quoted},
    FlagOption{"--defaultno", &Request::defaultno},
    FlagOption{"--no-cancel", &Request::no_cancel},
    FlagOption{"--nocancel", &Request::no_cancel},
    FlagOption{"--insecure", &Request::insecure},
    FlagOption{"--unmasked", &Request::unmasked},
    FlagOption{"--cr-wrap", &Request::cr_wrap},
    FlagOption{"--colors", &Request::colors},
    // How the boxes look, which is ours to choose: no answer depends on them.
    FlagOption{"--shadow", nullptr},
    FlagOption{"--no-shadow", nullptr},
    FlagOption{"--keep-tite", nullptr},
    FlagOption{"--no-collapse", nullptr},
    FlagOption{"--fb", nullptr},
    FlagOption{"--fullbuttons", nullptr},
    FlagOption{"--scrolltext", nullptr},
    FlagOption{"--no-mouse", nullptr},
};

// Options with a text argument.
struct TextOption {
    std::string_view name;
    std::string Request::*member;
};
constexpr std::array text_options{
    TextOption{"--title", &Request::title},
    TextOption{"--backtitle", &Request::backtitle},
    TextOption{"--yes-label", &Request::yes_label},
    TextOption{"--yes-button", &Request::yes_label},
    TextOption{"--no-label", &Request::no_label},
    TextOption{"--no-button", &Request::no_label},
    TextOption{"--ok-label", &Request::ok_label},
    TextOption{"--ok-button", &Request::ok_label},
    TextOption{"--cancel-label", &Request::cancel_label},
    TextOption{"--cancel-button", &Request::cancel_label},
    TextOption{"--exit-label", &Request::exit_label},
};

// The boxes: their fixed arguments after the text, height and width (a
// list's or form's height is one), an optional last argument, and the
// arguments of each item or field that follow.
enum class Optional { none, init, percent };
struct BoxOption {
    std::string_view name;
    BoxKind kind;
    bool list_height;
    Optional optional;
    int group;  // arguments per item or field; 0: none
    std::string_view group_names;
};
constexpr std::array box_options{
    BoxOption{"--msgbox", BoxKind::msgbox, false, Optional::none, 0, ""},
    BoxOption{"--yesno", BoxKind::yesno, false, Optional::none, 0, ""},
    BoxOption{"--infobox", BoxKind::infobox, false, Optional::none, 0, ""},
    BoxOption{"--inputbox", BoxKind::inputbox, false, Optional::init, 0, ""},
    BoxOption{"--passwordbox", BoxKind::passwordbox, false, Optional::init, 0, ""},
    BoxOption{"--textbox", BoxKind::textbox, false, Optional::none, 0, ""},
    BoxOption{"--gauge", BoxKind::gauge, false, Optional::percent, 0, ""},
    BoxOption{"--menu", BoxKind::menu, true, Optional::none, 2, "tag item"},
    BoxOption{"--checklist", BoxKind::checklist, true, Optional::none, 3, "tag item status"},
    BoxOption{"--radiolist", BoxKind::radiolist, true, Optional::none, 3, "tag item status"},
    BoxOption{"--form", BoxKind::form, true, Optional::none, 8, "label y x item y x flen ilen"},
    BoxOption{"--passwordform", BoxKind::passwordform, true, Optional::none, 8,
              "label y x item y x flen ilen"},
    BoxOption{"--mixedform", BoxKind::mixedform, true, Optional::none, 9,
              "label y x item y x flen ilen itype"},
    BoxOption{"--maskedform", BoxKind::maskedform, true, Optional::none, 11,
              "label y x item y x flen ilen itype mask check"},
};

template <class Table>
auto find(const Table& table, std::string_view name) -> const typename Table::value_type* {
    for (const auto& entry : table)
        if (entry.name == name) return &entry;
    return nullptr;
}

bool parse_int(std::string_view s, int& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc{} && end == s.data() + s.size();
}

// A check or radio list's status: on or off, in the spellings scripts use.
bool parse_status(std::string_view s, bool& on) {
    static constexpr std::array<std::string_view, 4> yes{"on", "ON", "On", "1"};
    static constexpr std::array<std::string_view, 4> no{"off", "OFF", "Off", "0"};
    for (auto w : yes)
        if (s == w) {
            on = true;
            return true;
        }
    for (auto w : no)
        if (s == w) {
            on = false;
            return true;
        }
    return false;
}

class Reader {
public:
    explicit Reader(std::span<const char* const> args) : args_(args) {}

    Parsed run() {
        bool have_box = false;
        while (i_ < args_.size() && ok()) {
            const std::string_view arg = args_[i_++];
            if (arg == "--help") return action(Parsed::Action::help);
            if (arg == "--version" || arg == "--print-version")
                return action(Parsed::Action::version);
            if (common(arg)) continue;
            if (!ok()) break;
            if (const BoxOption* box = find(box_options, arg)) {
                if (have_box) {
                    fail("one box at a time: " + std::string(arg) + " follows another box");
                    break;
                }
                have_box = true;
                read_box(*box);
                continue;
            }
            if (arg.starts_with("--"))
                fail("unknown or unsupported option " + std::string(arg));
            else
                fail("unexpected argument \"" + std::string(arg) + "\"");
        }
        if (ok() && !have_box) fail("no box given (--msgbox, --menu, --form ...)");
        parsed_.action = ok() ? Parsed::Action::run : Parsed::Action::error;
        return parsed_;
    }

private:
    bool ok() const { return parsed_.error.empty(); }
    void fail(std::string what) {
        if (ok()) parsed_.error = std::move(what);
    }
    Parsed action(Parsed::Action a) {
        parsed_.action = a;
        return parsed_;
    }
    Request& r() { return parsed_.request; }

    bool is_common(std::string_view arg) const {
        return find(flag_options, arg) || find(text_options, arg) || arg == "--stdout" ||
               arg == "--stderr" || arg == "--output-fd" || arg == "--default-item" ||
               arg == "--aspect" || arg == "--sleep" || arg == "--help" || arg == "--version" ||
               arg == "--print-version";
    }

    const char* next(std::string_view option) {
        if (i_ < args_.size()) return args_[i_++];
        fail(std::string(option) + " needs an argument");
        return nullptr;
    }

    // A common option at args_[i_ - 1]: true when it was one (and has been
    // taken, with its argument).
    bool common(std::string_view arg) {
        if (const FlagOption* f = find(flag_options, arg)) {
            if (f->member) r().*(f->member) = true;
            return true;
        }
        if (const TextOption* t = find(text_options, arg)) {
            if (const char* v = next(arg)) r().*(t->member) = v;
            return true;
        }
        if (arg == "--stdout" || arg == "--stderr") {
            r().output_fd = arg == "--stdout" ? 1 : 2;
            return true;
        }
        if (arg == "--default-item") {
            if (const char* v = next(arg)) r().default_item = v;
            return true;
        }
        if (arg == "--output-fd" || arg == "--aspect" || arg == "--sleep") {
            int n = 0;
            if (const char* v = next(arg)) {
                if (!parse_int(v, n) || n < 0)
                    fail(std::string(arg) + " needs a number, not \"" + v + "\"");
                else if (arg == "--output-fd")
                    r().output_fd = n;
                else if (arg == "--sleep")
                    r().sleep_seconds = n;
            }
            return true;
        }
        return false;
    }

    void read_box(const BoxOption& box) {
        Request& q = r();
        q.kind = box.kind;
        const int fixed = box.list_height ? 4 : 3;
        if (args_.size() - i_ < static_cast<std::size_t>(fixed)) {
            fail(std::string(box.name) + " needs " +
                 (box.list_height ? "text, height, width and list height"
                                  : "text, height and width"));
            return;
        }
        q.text = args_[i_++];
        number(box.name, "height", q.height);
        number(box.name, "width", q.width);
        if (box.list_height) number(box.name, "list height", q.list_height);
        if (!ok()) return;
        if (box.optional != Optional::none && i_ < args_.size() && !is_common(args_[i_])) {
            if (box.optional == Optional::init)
                q.init = args_[i_++];
            else
                number(box.name, "percentage", q.percent);
        }
        if (box.group > 0) read_groups(box);
    }

    void number(std::string_view box, const char* what, int& out) {
        const char* v = args_[i_++];
        if (ok() && !parse_int(v, out))
            fail(std::string(box) + ": the " + what + " must be a number, not \"" + v + "\"");
    }

    void read_groups(const BoxOption& box) {
        const auto group = static_cast<std::size_t>(box.group);
        while (ok() && i_ < args_.size() && !is_common(args_[i_])) {
            if (args_.size() - i_ < group) {
                fail(std::string(box.name) + ": the last entry is cut short (each is " +
                     std::string(box.group_names) + ")");
                return;
            }
            std::span<const char* const> g = args_.subspan(i_, group);
            i_ += group;
            if (box.group <= 3)
                item(box, g);
            else
                field(box, g);
        }
        if (ok() && box.kind == BoxKind::radiolist) {
            // One choice at most: the last one given as on wins, as the
            // list can show only one.
            bool seen = false;
            for (auto it = r().items.rbegin(); it != r().items.rend(); ++it) {
                if (it->on && seen) it->on = false;
                seen = seen || it->on;
            }
        }
    }

    void item(const BoxOption& box, std::span<const char* const> g) {
        Item it{g[0], g[1], false};
        if (g.size() == 3 && !parse_status(g[2], it.on))
            fail(std::string(box.name) + ": the status of \"" + g[0] +
                 "\" must be on or off, not \"" + g[2] + "\"");
        r().items.push_back(std::move(it));
    }

    void field(const BoxOption& box, std::span<const char* const> g) {
        FormField f;
        f.label = g[0];
        f.value = g[3];
        const std::string where = std::string(box.name) + ": field \"" + g[0] + "\": ";
        int* numbers[] = {&f.label_row, &f.label_col, nullptr, &f.row, &f.col, &f.shown, &f.length};
        static constexpr const char* names[] = {"label's y", "label's x", "",    "item's y",
                                                "item's x",  "flen",      "ilen"};
        for (int k = 1; k <= 7; ++k) {
            if (numbers[k - 1] == nullptr) continue;
            if (!parse_int(g[static_cast<std::size_t>(k)], *numbers[k - 1])) {
                fail(where + names[k - 1] + " must be a number, not \"" +
                     g[static_cast<std::size_t>(k)] + "\"");
                return;
            }
        }
        if (f.label_row < 0 || f.label_col < 0 || f.row < 0 || f.col < 0 || f.length < 0) {
            fail(where + "its places and ilen must not be negative");
            return;
        }
        if (box.kind == BoxKind::passwordform) f.kind = FieldKind::hidden;
        if (g.size() >= 9) {
            int type = 0;
            if (!parse_int(g[8], type) || type < 0 || type > 3) {
                fail(where + "itype must be 0, 1 (hidden), 2 (read-only) or 3, not \"" + g[8] +
                     "\"");
                return;
            }
            // The two bits together: hidden and read-only.
            f.kind = (type & 2) ? FieldKind::read_only
                                : (type & 1 ? FieldKind::hidden : FieldKind::normal);
        }
        if (g.size() == 11) {
            f.mask = g[9];
            f.check = g[10];
            if (const ParsedCheck c = parse_check(f.check); !c.rule) {
                fail(where + "check \"" + f.check + "\": " + c.error);
                return;
            }
        }
        r().fields.push_back(std::move(f));
    }

    std::span<const char* const> args_;
    std::size_t i_ = 0;
    Parsed parsed_;
};

}  // namespace

Parsed parse_command_line(std::span<const char* const> args) { return Reader(args).run(); }

const char* usage() {
    return "Usage: cellkit-dialog [options] BOX\n"
           "\n"
           "Boxes (a height or width of 0 fits the text, -1 takes the whole screen):\n"
           "  --msgbox TEXT HEIGHT WIDTH\n"
           "  --yesno TEXT HEIGHT WIDTH\n"
           "  --infobox TEXT HEIGHT WIDTH\n"
           "  --inputbox TEXT HEIGHT WIDTH [INIT]\n"
           "  --passwordbox TEXT HEIGHT WIDTH [INIT]\n"
           "  --textbox FILE HEIGHT WIDTH\n"
           "  --gauge TEXT HEIGHT WIDTH [PERCENT]\n"
           "  --menu TEXT HEIGHT WIDTH MENU-HEIGHT [TAG ITEM]...\n"
           "  --checklist TEXT HEIGHT WIDTH LIST-HEIGHT [TAG ITEM STATUS]...\n"
           "  --radiolist TEXT HEIGHT WIDTH LIST-HEIGHT [TAG ITEM STATUS]...\n"
           "  --form TEXT HEIGHT WIDTH FORM-HEIGHT [LABEL Y X ITEM Y X FLEN ILEN]...\n"
           "  --passwordform TEXT HEIGHT WIDTH FORM-HEIGHT [LABEL Y X ITEM Y X FLEN ILEN]...\n"
           "  --mixedform TEXT HEIGHT WIDTH FORM-HEIGHT [LABEL Y X ITEM Y X FLEN ILEN ITYPE]...\n"
           "  --maskedform TEXT HEIGHT WIDTH FORM-HEIGHT\n"
           "               [LABEL Y X ITEM Y X FLEN ILEN ITYPE MASK CHECK]...\n"
           "\n"
           "Options:\n"
           "  --title TEXT  --backtitle TEXT  --clear  --stdout  --stderr  --output-fd FD\n"
           "  --separate-output  --single-quoted  --default-item TAG  --defaultno\n"
           "  --no-cancel  --insecure  --unmasked  --cr-wrap  --colors  --sleep SECONDS\n"
           "  --yes-label TEXT  --no-label TEXT  --ok-label TEXT  --cancel-label TEXT\n"
           "  --exit-label TEXT  --help  --version\n"
           "\n"
           "Exit status: 0 OK or Yes, 1 Cancel or No, 255 Esc or an error (DIALOG_OK,\n"
           "DIALOG_CANCEL, DIALOG_ESC and DIALOG_ERROR in the environment change them).\n"
           "See cellkit-dialog(1).\n";
}

}  // namespace cellkit::dialog_cmd
