// Each kind of request run through the dialogs library: the options and
// texts converted to the screen's code page, the result converted back.
#include "boxes.hpp"

#include <cellkit/dialogs.h>

#include <deque>

#include "prompt.hpp"
#include "text.hpp"

namespace cellkit::dialog_cmd {
namespace {

// The request's texts in the screen's code page, kept alive for the
// library's pointers, and the options that point at them.
class Converted {
public:
    explicit Converted(const Request& r) : r_(r) {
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
    const Request& r_;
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

}  // namespace

Outcome run_box(const Request& r, int /*input*/) {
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
        default:
            return refused("this box is not available yet");
    }
    if (o.ending == Ending::error) o.error = "the box does not fit the screen";
    return o;
}

}  // namespace cellkit::dialog_cmd
