// Each kind of request run through the dialogs library: the options and
// texts converted to the screen's code page, the result converted back.
#include "boxes.hpp"

#include <cellkit/dialogs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>

#include "checks.hpp"
#include "gauge_input.hpp"
#include "prompt.hpp"
#include "text.hpp"

namespace cellkit::dialog_cmd {
namespace {

// The request's texts in the screen's code page, kept alive for the
// library's pointers, and the options that point at them.
class Converted {
public:
    explicit Converted(const Request& r) {
        options_.title = keep(r.title);
        options_.backtitle = keep(r.backtitle);
        options_.height = r.height;
        options_.width = r.width;
        options_.ok_label = keep(r.kind == BoxKind::textbox ? r.exit_label : r.ok_label);
        options_.cancel_label = keep(r.cancel_label);
        options_.yes_label = keep(r.yes_label);
        options_.no_label = keep(r.no_label);
        options_.defaultno = r.defaultno;
        options_.no_cancel = r.no_cancel;
        options_.default_item = r.default_item ? keep(*r.default_item) : nullptr;
        options_.list_height = r.list_height;
        options_.insecure = r.insecure;
        text_ = keep(prompt_text(r.text, r.cr_wrap, r.colors));
    }

    // An empty text is no title (nor back title, nor item).
    const char* keep(const std::string& utf8) {
        if (utf8.empty()) return nullptr;
        return store_.emplace_back(to_screen(utf8)).c_str();
    }
    const DIALOG_OPTIONS* options() const { return &options_; }
    const char* text() const { return text_; }

private:
    std::deque<std::string> store_;  // a deque keeps the strings where they are
    DIALOG_OPTIONS options_{};
    const char* text_ = nullptr;
};

Ending ending_of(int result) {
    switch (result) {
        case DIALOG_OK:
            return Ending::ok;
        case DIALOG_CANCEL:
            return Ending::cancel;
        case DIALOG_ESC:
            return Ending::esc;
        default:
            return Ending::error;
    }
}

Outcome refused(std::string why) {
    Outcome o;
    o.error = std::move(why);
    return o;
}

Outcome list(const Request& r, Converted& c) {
    std::vector<DIALOG_ITEM> items;
    items.reserve(r.items.size());
    for (const Item& it : r.items) items.push_back({c.keep(it.tag), c.keep(it.text), it.on});
    if (items.empty()) return refused("the list has no items");
    const int count = static_cast<int>(items.size());
    Outcome o;
    int chosen = 0;
    int result = DIALOG_ERROR;
    if (r.kind == BoxKind::menu)
        result = dialog_menu(c.options(), c.text(), items.data(), count, &chosen);
    else if (r.kind == BoxKind::checklist)
        result = dialog_checklist(c.options(), c.text(), items.data(), count);
    else
        result = dialog_radiolist(c.options(), c.text(), items.data(), count);
    o.ending = ending_of(result);
    if (o.ending != Ending::ok) return o;
    // The tags as the script gave them, not as the screen shows them.
    if (r.kind == BoxKind::menu) {
        o.values.push_back(r.items[static_cast<std::size_t>(chosen)].tag);
    } else {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].on) o.values.push_back(r.items[i].tag);
        if (r.kind == BoxKind::radiolist && o.values.empty()) o.values.emplace_back();
    }
    return o;
}

// Each field of a form as the form box takes it: its mask (the script's, or
// a plain field's), its value's array and its check.
struct FormPart {
    std::string mask;
    std::vector<char> value;
    std::string classes;
    FIELD_CHECK check{};
    FIELD_TYPE type{};
    std::vector<std::string> choices;  // in the screen's code page
    std::vector<const char*> choice_list;
};

// The type a check rule names, into p.type; false for none.
bool typed(const CheckRule& rule, FormPart& p) {
    using Type = CheckRule::Type;
    static constexpr int kinds[] = {FIELD_TYPE_TEXT, FIELD_TYPE_DATE, FIELD_TYPE_INTEGER,
                                    FIELD_TYPE_DECIMAL, FIELD_TYPE_CHOICE};
    static constexpr int orders[] = {FIELD_DATE_LOCALE, FIELD_DATE_DMY, FIELD_DATE_MDY,
                                     FIELD_DATE_YMD};
    if (rule.type == Type::none && !rule.required) return false;
    p.type.kind = kinds[static_cast<int>(rule.type)];
    p.type.flags = rule.required ? FIELD_REQUIRED : 0;
    p.type.date_order = orders[static_cast<int>(rule.order)];
    p.type.min = rule.min;
    p.type.max = rule.max;
    p.type.places = rule.places;
    for (const std::string& choice : rule.choices) p.choices.push_back(to_screen(choice));
    for (const std::string& choice : p.choices) p.choice_list.push_back(choice.c_str());
    p.choice_list.push_back(nullptr);
    p.type.choices = rule.choices.empty() ? nullptr : p.choice_list.data();
    return true;
}

// The longest field the field editor takes.
constexpr int field_max = 79;

Outcome form(const Request& r, Converted& c) {
    std::vector<FormPart> parts(r.fields.size());
    std::vector<DIALOG_FIELD> fields(r.fields.size());
    for (std::size_t i = 0; i < r.fields.size(); ++i) {
        const FormField& f = r.fields[i];
        FormPart& p = parts[i];
        DIALOG_FIELD& d = fields[i];
        std::string start = to_screen(f.value);
        int positions = 0;
        if (!f.mask.empty()) {
            p.mask = to_screen(f.mask);
            positions = static_cast<int>(std::count(p.mask.begin(), p.mask.end(), '_'));
            if (positions == 0 || p.mask.size() > field_max)
                return refused("field \"" + f.label +
                               "\": its mask needs at least one _ and at most " +
                               std::to_string(field_max) + " characters");
            start = typed_value(p.mask, start);
            d.mask = p.mask.c_str();
        } else {
            // A field that shows without changing is as long as its text.
            positions = f.shown <= 0 ? std::max<int>(1, static_cast<int>(start.size()))
                                     : (f.length > 0 ? f.length : f.shown);
            positions = std::min(positions, field_max);
            d.length = positions;
        }
        p.value.assign(std::max<std::size_t>(start.size(), static_cast<std::size_t>(positions)) + 1,
                       '\0');
        std::copy(start.begin(), start.end(), p.value.begin());
        d.label = c.keep(f.label);
        d.label_row = f.label_row;
        d.label_col = f.label_col;
        d.row = f.row;
        d.col = f.col;
        d.value = p.value.data();
        d.size = p.value.size();
        if (f.kind == FieldKind::hidden) d.flags |= DIALOG_FIELD_HIDDEN;
        if (f.kind == FieldKind::read_only || (f.shown <= 0 && f.mask.empty()))
            d.flags |= DIALOG_FIELD_READ_ONLY;
        const ParsedCheck check = parse_check(f.check);
        if (!check.rule) return refused("field \"" + f.label + "\": " + check.error);
        p.classes = check_classes(check.rule->classes, positions);
        if (!p.classes.empty()) {
            p.check.classes = p.classes.c_str();
            d.check = &p.check;
        }
        if (typed(*check.rule, p)) d.type = &p.type;
    }
    if (fields.empty()) return refused("the form has no fields");
    Outcome o;
    o.ending = ending_of(
        dialog_form(c.options(), c.text(), fields.data(), static_cast<int>(fields.size())));
    if (o.ending == Ending::error)
        o.error =
            "the form does not fit the screen, a field is outside its form, or a date's "
            "mask has no day, month and year";
    if (o.ending != Ending::ok) return o;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string typed = parts[i].value.data();
        const bool masked = !parts[i].mask.empty() && !r.unmasked;
        o.values.push_back(from_screen(masked ? masked_value(parts[i].mask, typed) : typed));
    }
    return o;
}

// An input or password box over a plain field as wide as the box allows
// (the screen's room less the frame and a blank each side at most). A
// start value the field cannot hold whole is refused rather than cut.
Outcome input_box(const Request& r, Converted& c) {
    int cols = 0, rows = 0;
    console_size(&cols, &rows);
    const int room = cols - 4, sides = 4;
    const int field = std::min((r.width > 0 ? std::min(r.width, room) : room) - sides, field_max);
    std::string value = r.init ? to_screen(*r.init) : std::string();
    if (static_cast<int>(value.size()) > field)
        return refused("the start value is longer than the box's field (" + std::to_string(field) +
                       " characters)");
    value.resize(static_cast<std::size_t>(field) + 1, '\0');
    Outcome o;
    const int result =
        r.kind == BoxKind::passwordbox
            ? dialog_password(c.options(), c.text(), value.data(), value.size())
            : dialog_input(c.options(), c.text(), nullptr, value.data(), value.size());
    o.ending = ending_of(result);
    if (o.ending == Ending::error) o.error = "the input box does not fit the screen";
    if (o.ending == Ending::ok) o.values.push_back(from_screen(value.c_str()));
    // A password leaves no copy behind in this program either.
    volatile char* p = value.data();
    for (std::size_t i = 0; i < value.size(); ++i) p[i] = 0;
    return o;
}

// The gauge, updated from what the script writes to the command's input
// until it closes it.
Outcome gauge(const Request& r, Converted& c, int input) {
    Outcome o;
    if (dialog_gauge_open(c.options(), c.text(), r.percent) != DIALOG_OK) {
        o.error = "the gauge does not fit the screen";
        return o;
    }
    GaugeInput in;
    int percent = r.percent;
    const auto show = [&percent](const std::vector<GaugeUpdate>& updates) {
        for (const GaugeUpdate& u : updates) {
            if (u.percent) percent = *u.percent;
            const std::string text = u.text ? to_screen(prompt_text(*u.text, true, false)) : "";
            dialog_gauge_update(percent, u.text ? text.c_str() : nullptr);
        }
    };
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(input, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        show(in.feed({buf, static_cast<std::size_t>(n)}));
    }
    show(in.finish());
    dialog_close();
    o.ending = Ending::ok;
    return o;
}

// The screen stays as the box left it for the seconds --sleep asks (the
// toolkit shows it meanwhile).
void linger(const Request& r) {
    for (unsigned left = static_cast<unsigned>(r.sleep_seconds); left > 0;) left = ::sleep(left);
}

Outcome run_once(const Request& r, int input) {
    Converted c(r);
    Outcome o;
    switch (r.kind) {
        case BoxKind::msgbox:
            o.ending = ending_of(dialog_msgbox(c.options(), c.text()));
            break;
        case BoxKind::yesno:
            o.ending = ending_of(dialog_yesno(c.options(), c.text()));
            break;
        case BoxKind::menu:
        case BoxKind::checklist:
        case BoxKind::radiolist:
            return list(r, c);
        case BoxKind::inputbox:
        case BoxKind::passwordbox:
            return input_box(r, c);
        case BoxKind::textbox:
            errno = 0;
            o.ending = ending_of(dialog_text_file(c.options(), r.text.c_str()));
            if (o.ending == Ending::error)
                o.error = errno != 0 ? "cannot show " + r.text + ": " + std::strerror(errno)
                                     : "the text box does not fit the screen";
            return o;
        case BoxKind::infobox:
            o.ending = ending_of(dialog_info(c.options(), c.text()));
            if (o.ending == Ending::ok) {
                linger(r);  // with the box on the screen: what --sleep is for
                dialog_close();
                return o;
            }
            break;
        case BoxKind::gauge:
            return gauge(r, c, input);
        case BoxKind::form:
        case BoxKind::passwordform:
        case BoxKind::mixedform:
        case BoxKind::maskedform:
            return form(r, c);
        default:
            return refused("this box is not available yet");
    }
    if (o.ending == Ending::error) o.error = "the box does not fit the screen";
    return o;
}

}  // namespace

Outcome run_box(const Request& r, int input) {
    Outcome o = run_once(r, input);
    if (r.kind != BoxKind::infobox) linger(r);
    return o;
}

}  // namespace cellkit::dialog_cmd
