// Windows as objects over the window stack: which object holds which window
// of the stack, closing from the top, and the pop-ups beside them.
#include <cellkit/constants.h>
#include <cellkit/window.h>

#include <cellkit/cpp/error.hpp>
#include <cellkit/cpp/window.hpp>
#include <string>

#include "boundary.hpp"
#include "state.hpp"
#include "text.hpp"

namespace cellkit {

// The object that opened each window of the stack (null for a window that
// the C calls opened), by place in the stack.
struct WindowStack {
    static std::array<Window*, WINDOWS_MAX>& owners() { return detail::state().owners; }
    // The attribute of fg on bg, as textcolor and textbackground make it.
    static void colours(Colour fg, Colour bg) {
        textcolor(static_cast<int>(fg));
        textbackground(static_cast<int>(bg));
    }
};

namespace {

// Why a window was refused, as establish_window_status says.
WindowRefused refusal(int status) {
    using R = WindowRefused::Reason;
    switch (status) {
        case WINDOW_STACK_FULL:
            return {R::too_many, "cellkit::Window: ten windows are open"};
        case WINDOW_NO_MEMORY:
            return {R::no_memory, "cellkit::Window: no memory to save the screen beneath"};
        default:
            return {R::off_screen, "cellkit::Window: the rectangle is not a window on the screen"};
    }
}

// Puts the attribute back at the end of a scope.
struct KeepAttribute {
    unsigned char attribute = _video.attribute;
    ~KeepAttribute() { _video.attribute = attribute; }
};

}  // namespace

Window::Window(Rect r, Colour fg, Colour bg, std::string_view title, bool save)
    : rect_(r), fg_(fg), bg_(bg) {
    const std::string shown = detail::to_screen(title);
    const int status = establish_window_status(
        r.left, r.top, r.right, r.bottom, static_cast<int>(fg), static_cast<int>(bg), save ? 1 : 0);
    if (status != WINDOW_OPENED) throw refusal(status);
    depth_ = curr_wnd;
    save_ = wkw.wsave;
    WindowStack::owners()[static_cast<std::size_t>(depth_ - 1)] = this;
    if (!shown.empty()) window_title(shown.c_str());
}

Window::Window(Window&& other) noexcept
    : rect_(other.rect_), fg_(other.fg_), bg_(other.bg_), depth_(0), save_(other.save_) {
    if (other.is_open()) {
        depth_ = other.depth_;
        WindowStack::owners()[static_cast<std::size_t>(depth_ - 1)] = this;
    }
    other.depth_ = 0;
}

Window& Window::operator=(Window&& other) noexcept {
    if (this == &other) return *this;
    close();
    rect_ = other.rect_;
    fg_ = other.fg_;
    bg_ = other.bg_;
    save_ = other.save_;
    if (other.is_open()) {
        depth_ = other.depth_;
        WindowStack::owners()[static_cast<std::size_t>(depth_ - 1)] = this;
    }
    other.depth_ = 0;
    return *this;
}

Window::~Window() { close(); }

bool Window::is_open() const noexcept {
    if (depth_ < 1 || depth_ > curr_wnd) return false;
    const auto slot = static_cast<std::size_t>(depth_ - 1);
    // Its place still holds the window it opened: the C calls may have
    // closed it and opened another there.
    const wn& w = depth_ == curr_wnd ? wkw : wdo[slot];
    return WindowStack::owners()[slot] == this && w.lf == rect_.left && w.tp == rect_.top &&
           w.rt == rect_.right && w.bt == rect_.bottom && w.wsave == save_;
}

bool Window::is_top() const noexcept { return is_open() && depth_ == curr_wnd; }

void Window::close() noexcept {
    if (!is_open()) {
        depth_ = 0;
        return;
    }
    auto& owners = WindowStack::owners();
    while (curr_wnd >= depth_) {
        const auto top = static_cast<std::size_t>(curr_wnd - 1);
        if (Window* above = owners[top]; above != nullptr && above != this) above->depth_ = 0;
        owners[top] = nullptr;
        delete_window();
    }
    depth_ = 0;
}

void Window::check_top(const char* what) const {
    if (!is_top())
        throw Error(std::string("cellkit::Window::") + what +
                    (is_open() ? ": another window is over it" : ": the window is closed"));
}

void Window::title(std::string_view utf8) {
    check_top("title");
    const KeepAttribute keep;
    WindowStack::colours(fg_, bg_);
    window_title(detail::to_screen(utf8).c_str());
}

void Window::write(int x, int y, std::string_view utf8) { write(x, y, utf8, fg_, bg_); }

void Window::write(int x, int y, std::string_view utf8, Colour fg, Colour bg) {
    check_top("write");
    const KeepAttribute keep;
    WindowStack::colours(fg, bg);
    // Window-relative, but as far off as it is: a coordinate a screen's
    // width beyond any window stays off the screen, where writeline writes
    // nothing, instead of wrapping round into it.
    const auto coordinate = [](int v) {
        return static_cast<int16_t>(v < -1000 ? -1000 : v > 1000 ? 1000 : v);
    };
    writeline(coordinate(x), coordinate(y), detail::to_screen(utf8).c_str());
}

void Window::clear() {
    check_top("clear");
    const KeepAttribute keep;
    WindowStack::colours(fg_, bg_);
    clear_window();
}

void show_error(std::string_view utf8) {
    error_message(detail::to_screen(utf8).c_str());
    detail::rethrow_kept();
}

void hide_cursor() { hidecursor(); }

Suspend::Suspend() {
    if (detail::state().lent++ == 0) console_suspend();
}

Suspend::~Suspend() {
    if (--detail::state().lent == 0) console_resume();
}

}  // namespace cellkit
