// Lists in the top window and the selection bar, over the library's text
// windows; the selection's key handler is called through its C hook.
#include <cellkit/window.h>

#include <algorithm>
#include <cellkit/cpp/error.hpp>
#include <cellkit/cpp/list.hpp>

#include "boundary.hpp"
#include "keys_made.hpp"
#include "state.hpp"
#include "text.hpp"

namespace cellkit {

namespace {

// The key handler's C hook. Selections run inside a handler nest, each
// putting back the one before.
int select_key(int code, int line) {
    detail::Selecting& r = *detail::state().selecting;
    const Key key = detail::key_read(code);
    Reply reply = Reply::go_on;
    if (!detail::call_program(
            [&] { reply = (*r.on_key)(key, static_cast<std::size_t>(line - 1)); }))
        return 0;  // the Esc that follows ends the selection
    switch (reply) {
        case Reply::go_on:
            return 0;
        case Reply::bell:
            return -1;
        case Reply::finish:
            r.finished = key;
            // The loop ends with its bar row set to the result: the row it
            // is on keeps the selection where it is.
            return wkw.wy > 0 ? wkw.wy : 1;
    }
    return 0;
}

}  // namespace

void List::add(std::string_view utf8) {
    starts_.push_back(text_.size());
    text_ += detail::to_screen(utf8);
    text_ += '\0';
}

void List::show(std::size_t first) {
    if (curr_wnd == 0) throw Error("cellkit::List::show: no window is open");
    lines_.clear();
    lines_.reserve(starts_.size() + 1);
    for (const std::size_t s : starts_) lines_.push_back(text_.data() + s);
    lines_.push_back(nullptr);
    const std::size_t last = starts_.empty() ? 0 : starts_.size() - 1;
    text_window(lines_.data(), static_cast<int>(std::min(first, last)) + 1);
}

Selected List::select(std::size_t line, Colour fg, Colour bg,
                      const std::function<Reply(const Key&, std::size_t)>& on_key) {
    if (curr_wnd == 0 || lines_.empty() || wkw.wtext != lines_.data())
        throw Error("cellkit::List::select: the top window does not show this list");
    Selected result;
    if (starts_.empty()) return result;
    detail::Selecting r{&on_key, std::nullopt};
    struct Nest {
        detail::Selecting* before = detail::state().selecting;
        ~Nest() { detail::state().selecting = before; }
    } nest;
    detail::state().selecting = &r;
    const int ln = static_cast<int>(std::min(line, starts_.size() - 1)) + 1;
    const int chosen = select_window(ln, static_cast<int>(fg), static_cast<int>(bg),
                                     on_key ? &select_key : nullptr);
    detail::rethrow_kept();
    if (wkw.wtext == lines_.data()) result.line = static_cast<std::size_t>(wkw.wtop + wkw.wy - 2);
    if (r.finished)
        result.key = r.finished;
    else if (chosen > 0)
        result.chosen = static_cast<std::size_t>(chosen - 1);
    return result;
}

}  // namespace cellkit
