// The dialogs' C++ face: options and texts converted from UTF-8, results
// told apart, and the open boxes as objects, over the C calls.
#include <cellkit/dialogs.h>

#include <algorithm>
#include <cellkit/cpp/dialogs.hpp>
#include <cellkit/cpp/error.hpp>
#include <cerrno>
#include <cstring>

#include "boundary.hpp"
#include "text.hpp"

namespace cellkit {

namespace {

// The C options over strings converted into the screen's code page; kept
// alive as long as the call runs.
class COptions {
public:
    // The strings are converted first and the C record is then pointed at their characters, so the
    // record is good only while this object lives. A copy of it would still point into the strings
    // of the object it was copied from.
    explicit COptions(const DialogOptions& o)
        : title_(detail::to_screen(o.title)),
          backtitle_(detail::to_screen(o.backtitle)),
          ok_(detail::to_screen(o.ok_label)),
          cancel_(detail::to_screen(o.cancel_label)),
          yes_(detail::to_screen(o.yes_label)),
          no_(detail::to_screen(o.no_label)),
          item_(detail::to_screen(o.default_item)),
          header_(detail::to_screen(o.column_header)) {
        c_.title = or_null(title_);
        c_.backtitle = or_null(backtitle_);
        c_.height = o.height;
        c_.width = o.width;
        c_.ok_label = or_null(ok_);
        c_.cancel_label = or_null(cancel_);
        c_.yes_label = or_null(yes_);
        c_.no_label = or_null(no_);
        // The limit is applied while the number is still a std::size_t, so a huge value cannot
        // turn negative or wrap in the narrowing: 5000000000 becomes 100, 2 stays 2.
        c_.default_button = static_cast<int>(std::min<std::size_t>(o.default_button, 100));
        c_.defaultno = o.default_no ? 1 : 0;
        c_.no_cancel = o.no_cancel ? 1 : 0;
        c_.default_item = or_null(item_);
        c_.list_height = o.list_height;
        c_.column_header = or_null(header_);
    }
    const DIALOG_OPTIONS* get() const { return &c_; }

private:
    // An option left empty reaches the C call as a null pointer, not as an empty string.
    static const char* or_null(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }
    std::string title_, backtitle_, ok_, cancel_, yes_, no_, item_, header_;
    DIALOG_OPTIONS c_{};
};

// A box's result: what a help routine threw comes out first; a box that
// could not open is an Error.
int checked(int result, const char* call) {
    // This has to come before the test of the result: a box cut short by an exception returns some
    // result of its own, and the exception is what the caller must see. It also lets key reads
    // work again.
    detail::rethrow_kept();
    if (result == DIALOG_ERROR)
        throw Error(std::string("cellkit::") + call + ": the box cannot open");
    return result;
}

// Whatever is neither OK nor Cancel counts as escape, DIALOG_ERROR too, so the callers pass the
// result through checked() first.
Outcome outcome_of(int result) {
    return result == DIALOG_OK       ? Outcome::ok
           : result == DIALOG_CANCEL ? Outcome::cancel
                                     : Outcome::escape;
}

// The C items over converted tags and texts.
struct CItems {
    // The pointers are taken in a second loop, once both vectors have stopped growing. A vector
    // that grows moves its strings, and a short string keeps its characters inside itself, so a
    // pointer taken in the first loop could be left dangling. For the same reason tags and texts
    // must not be changed afterwards.
    explicit CItems(const std::vector<Item>& items) {
        for (const Item& i : items) {
            tags.push_back(detail::to_screen(i.tag));
            texts.push_back(detail::to_screen(i.text));
        }
        for (std::size_t k = 0; k < items.size(); ++k)
            c.push_back({tags[k].c_str(), texts[k].c_str(), items[k].on ? 1 : 0});
    }
    int count() const { return static_cast<int>(c.size()); }
    std::vector<std::string> tags, texts;
    std::vector<DIALOG_ITEM> c;
};

// Both list boxes run here, differing only in the C call. It writes the marks into the converted
// items, which is why c is not const as it is in menu().
Outcome choices(std::string_view text, std::vector<Item>& items, const DialogOptions& options,
                bool radio) {
    if (items.empty()) throw Error("cellkit::checklist: no items");
    const COptions o(options);
    CItems c(items);
    const std::string t = detail::to_screen(text);
    const int r = radio ? dialog_radiolist(o.get(), t.c_str(), c.c.data(), c.count())
                        : dialog_checklist(o.get(), t.c_str(), c.c.data(), c.count());
    checked(r, radio ? "radiolist" : "checklist");
    // The marks go back to the caller's items only on OK; after Cancel or Esc the items keep the
    // marks they came with, whatever was switched in the box.
    if (r == DIALOG_OK)
        for (std::size_t k = 0; k < items.size(); ++k) items[k].on = c.c[k].on != 0;
    return outcome_of(r);
}

// Shared by input() and password(). The password call takes no mask, and password() passes an
// empty one, so there the size comes from longest alone.
Entered entered(std::string_view text, std::string_view initial, std::string_view mask,
                const DialogOptions& options, std::size_t longest, bool hidden) {
    const COptions o(options);
    const std::string t = detail::to_screen(text), m = detail::to_screen(mask);
    std::string value = detail::to_screen(initial);
    std::size_t size = longest + 1;
    // A mask overrides longest: the room is one character for each underscore plus the terminating
    // zero. The mask "__/__" gives 4 + 1 = 5. It is counted after conversion, where a character is
    // one byte of the code page.
    if (!m.empty()) size = static_cast<std::size_t>(std::count(m.begin(), m.end(), '_')) + 1;
    // The buffer may be larger than the size the C call is told, so that a long initial text stays
    // whole and terminated in it. With longest 3 and the initial text "abcde", size is 4 and the
    // buffer holds 6 bytes.
    value.resize(std::max(size, value.size() + 1), '\0');
    const int r = hidden ? dialog_password(o.get(), t.c_str(), value.data(), size)
                         : dialog_input(o.get(), t.c_str(), m.empty() ? nullptr : m.c_str(),
                                        value.data(), size);
    checked(r, hidden ? "password" : "input");
    Entered e;
    e.outcome = outcome_of(r);
    // Read as a C string, so the zeros that pad the buffer stay out of the value. After Cancel or
    // Esc the value is left as Entered starts it.
    if (r == DIALOG_OK) e.value = detail::from_screen(value.c_str());
    // Nothing of a password stays behind in this copy either.
    volatile char* p = value.data();
    // The writes go through a volatile pointer because the string is not read again, and the
    // compiler could otherwise drop them as useless. The whole buffer is cleared, beyond the end
    // of the text too.
    for (std::size_t i = 0; i < value.size(); ++i) p[i] = 0;
    return e;
}

}  // namespace

// The number of the button comes back as the C call gives it, with Esc as no value. checked() has
// already thrown for DIALOG_ERROR, so that code is not taken for a button.
std::optional<std::size_t> message(std::string_view text, Buttons buttons,
                                   const DialogOptions& options) {
    const COptions o(options);
    const std::string t = detail::to_screen(text);
    const int set = buttons == Buttons::ok       ? DIALOG_BUTTONS_OK
                    : buttons == Buttons::yes_no ? DIALOG_BUTTONS_YES_NO
                                                 : DIALOG_BUTTONS_YES_NO_CANCEL;
    const int r = checked(dialog_message(o.get(), t.c_str(), set), "message");
    if (r == DIALOG_ESC) return std::nullopt;
    return static_cast<std::size_t>(r);
}

// Button 0 is yes and another button is no, while Esc stays apart as no value. A caller that tests
// only whether the optional holds something learns that a button was pressed, not which one.
std::optional<bool> ask(std::string_view text, const DialogOptions& options) {
    const std::optional<std::size_t> b = message(text, Buttons::yes_no, options);
    if (!b) return std::nullopt;
    return *b == 0;
}

Chosen menu(std::string_view text, const std::vector<Item>& items, const DialogOptions& options) {
    if (items.empty()) throw Error("cellkit::menu: no items");
    const COptions o(options);
    const CItems c(items);
    const std::string t = detail::to_screen(text);
    int chosen = 0;
    const int r = checked(dialog_menu(o.get(), t.c_str(), c.c.data(), c.count(), &chosen), "menu");
    Chosen result;
    result.outcome = outcome_of(r);
    // The index is copied only on OK; otherwise item keeps the default of Chosen, and outcome must
    // be looked at first.
    if (r == DIALOG_OK) result.item = static_cast<std::size_t>(chosen);
    return result;
}

Outcome checklist(std::string_view text, std::vector<Item>& items, const DialogOptions& options) {
    return choices(text, items, options, false);
}

Outcome radiolist(std::string_view text, std::vector<Item>& items, const DialogOptions& options) {
    return choices(text, items, options, true);
}

Entered input(std::string_view text, std::string_view initial, std::string_view mask,
              const DialogOptions& options, std::size_t longest) {
    return entered(text, initial, mask, options, longest, false);
}

Entered password(std::string_view text, const DialogOptions& options, std::size_t longest) {
    return entered(text, {}, {}, options, longest, true);
}

Gauge::Gauge(std::string_view text, int percent, const DialogOptions& options) {
    const COptions o(options);
    // The converted text is a temporary that lasts until the end of this statement, so the pointer
    // is good during the C call but not after it.
    checked(dialog_gauge_open(o.get(), detail::to_screen(text).c_str(), percent), "Gauge");
    // Reached only when checked() did not throw, so open_ stands for a box that really opened.
    open_ = true;
}

Gauge::~Gauge() {
    // The result is dropped, as a destructor has no good way to report it. A program that wants to
    // know calls close() first, which clears open_ on success so that the box is not closed twice.
    if (open_) dialog_close();
}

void Gauge::update(int percent) {
    // A gauge closed already fails at the first test, and the C call, which names no particular
    // gauge, is not made.
    if (!open_ || dialog_gauge_update(percent, nullptr) != DIALOG_OK)
        throw Error("cellkit::Gauge::update: the gauge is not the top window");
}

void Gauge::update(int percent, std::string_view text) {
    if (!open_ || dialog_gauge_update(percent, detail::to_screen(text).c_str()) != DIALOG_OK)
        throw Error("cellkit::Gauge::update: the gauge is not the top window");
}

void Gauge::close() {
    if (!open_) return;
    // On failure open_ stays true, so close() can be called again once the windows above have
    // gone, and the destructor still tries.
    if (dialog_close() != DIALOG_OK)
        throw Error("cellkit::Gauge::close: windows opened over the gauge are open");
    open_ = false;
}

InfoBox::InfoBox(std::string_view text, const DialogOptions& options) {
    const COptions o(options);
    checked(dialog_info(o.get(), detail::to_screen(text).c_str()), "InfoBox");
    open_ = true;
}

InfoBox::~InfoBox() {
    if (open_) dialog_close();
}

void InfoBox::close() {
    if (!open_) return;
    // As with the gauge, a refused close leaves open_ set for a later try.
    if (dialog_close() != DIALOG_OK)
        throw Error("cellkit::InfoBox::close: windows opened over the box are open");
    open_ = false;
}

bool view_text(std::string_view text, const DialogOptions& options) {
    const COptions o(options);
    const std::string t = detail::to_screen(text);
    return checked(dialog_text_buffer(o.get(), t.data(), t.size()), "view_text") == DIALOG_OK;
}

bool view_file(const std::string& path, const DialogOptions& options) {
    const COptions o(options);
    // Cleared so that an error left by some earlier call is not given as the reason here. If it is
    // still 0 after a failure, the general text is used.
    errno = 0;
    const int r = dialog_text_file(o.get(), path.c_str());
    // checked() is not used, since the message here carries the path and the system's reason; its
    // order is kept, the kept exception before the result.
    detail::rethrow_kept();
    if (r == DIALOG_ERROR)
        throw Error("cellkit::view_file: " + path + ": " +
                    (errno != 0 ? std::strerror(errno) : "the box cannot open"));
    return r == DIALOG_OK;
}

}  // namespace cellkit
