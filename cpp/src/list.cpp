// Lists in the top window and the selection bar, over the library's text
// windows; the selection's key handler is called through its C hook.
#include <cellkit/window.h>

#include <algorithm>
#include <cellkit/cpp/error.hpp>
#include <cellkit/cpp/list.hpp>
#include <string>

#include "boundary.hpp"
#include "keys_made.hpp"
#include "text.hpp"

namespace cellkit {

namespace {

// A selection running: its key handler, and the key it finished with.
struct Selecting {
    const std::function<Reply(const Key&, std::size_t)>& on_key;
    std::optional<Key> finished;
};

// The key handler's C hook, with the selection as its user pointer.
int select_key(int code, int line, void* user) {
    Selecting& s = *static_cast<Selecting*>(user);
    const Key key = detail::key_read(code);
    Reply reply = Reply::go_on;
    const auto at = static_cast<std::size_t>(line > 0 ? line - 1 : 0);
    if (!detail::call_program([&] { reply = s.on_key(key, at); }))
        return 0;  // the Esc that follows ends the selection
    switch (reply) {
        case Reply::go_on:
            return 0;
        case Reply::bell:
            return -1;
        case Reply::finish:
            s.finished = key;
            return 1;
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
    if (starts_.size() > max_lines)
        throw Error("cellkit::List::show: " + std::to_string(starts_.size()) +
                    " lines, more than a window shows (" + std::to_string(max_lines) + ")");
    lines_.clear();
    lines_.reserve(starts_.size() + 1);
    for (const std::size_t s : starts_) lines_.push_back(text_.data() + s);
    lines_.push_back(nullptr);
    const std::size_t last = starts_.empty() ? 0 : starts_.size() - 1;
    // Attached by its length, so that nothing counts it again; the null
    // pointer after the last line is for a program that walks wkw.wtext.
    text_window_lines(lines_.data(), static_cast<int>(starts_.size()),
                      static_cast<int>(std::min(first, last)) + 1);
}

std::size_t List::top() const noexcept {
    const bool shown = curr_wnd > 0 && !lines_.empty() && wkw.wtext == lines_.data();
    const int first = shown ? text_window_top() : 0;
    return first > 1 ? static_cast<std::size_t>(first - 1) : 0;
}

Selected List::select(std::size_t line, Colour fg, Colour bg,
                      const std::function<Reply(const Key&, std::size_t)>& on_key) {
    if (curr_wnd == 0 || lines_.empty() || wkw.wtext != lines_.data())
        throw Error("cellkit::List::select: the top window does not show this list");
    const int ln = static_cast<int>(std::min(line, starts_.empty() ? 0 : starts_.size() - 1)) + 1;
    selection how{};
    Selecting running{on_key, std::nullopt};
    select_list(ln, static_cast<int>(fg), static_cast<int>(bg), on_key ? &select_key : nullptr,
                &running, &how);
    detail::rethrow_kept();
    Selected result;
    result.line = static_cast<std::size_t>(how.line > 0 ? how.line - 1 : 0);
    if (how.how == SELECT_CHOSEN) result.chosen = result.line;
    if (how.how == SELECT_ROUTINE) result.key = running.finished;
    return result;
}

}  // namespace cellkit
