// The dialogs' geometry: room, sizes, centring and text wrapping.
#include "layout.hpp"

#include <algorithm>

namespace cellkit::dialogs {

namespace {

constexpr int margin_cols = 2, margin_rows = 1;

bool is_blank(unsigned char c) { return c == ' '; }

// Every control code but the line feed shows as a blank: inside a frame a
// tab, a return or a bell would move the text or make a noise.
char shown(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < ' ' || u == 127 ? ' ' : c;
}

}  // namespace

ScreenSize screen_size() {
    ScreenSize s;
    console_size(&s.cols, &s.rows);
    return s;
}

int room_cols() { return screen_size().cols - 2 * margin_cols; }
int room_rows() { return screen_size().rows - 2 * margin_rows; }

int box_size(int asked, int fit, int least, int room) {
    int size = asked > 0 ? asked : asked < 0 ? room : fit;
    size = std::min(size, room);
    if (size < least) size = least;
    return size <= room ? size : 0;
}

Rect centred(int width, int height) {
    Rect r;
    const ScreenSize s = screen_size();
    r.left = (s.cols - width) / 2 + 1;
    r.top = (s.rows - height) / 2 + 1;
    r.right = r.left + width - 1;
    r.bottom = r.top + height - 1;
    return r;
}

std::vector<std::string> wrap(std::string_view text, int width) {
    std::vector<std::string> lines;
    if (width < 1) return lines;
    const auto w = static_cast<std::size_t>(width);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string para;
        for (std::size_t i = start; i < end; ++i) para += shown(text[i]);
        // One paragraph: fill each line with whole words where they fit.
        std::size_t at = 0;
        do {
            if (para.size() - at <= w) {
                lines.push_back(para.substr(at));
                break;
            }
            std::size_t cut = at + w;  // the first character that does not fit
            std::size_t brk = cut;
            while (brk > at && !is_blank(static_cast<unsigned char>(para[brk]))) --brk;
            if (brk == at && !is_blank(static_cast<unsigned char>(para[at]))) brk = cut;
            std::size_t line_end = brk;
            while (line_end > at && is_blank(static_cast<unsigned char>(para[line_end - 1])))
                --line_end;
            lines.push_back(para.substr(at, line_end - at));
            at = brk;
            while (at < para.size() && is_blank(static_cast<unsigned char>(para[at]))) ++at;
        } while (at < para.size());
        start = end + 1;
    }
    return lines;
}

int natural_width(std::string_view text) {
    std::size_t widest = 0, start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        widest = std::max(widest, end - start);
        start = end + 1;
    }
    return static_cast<int>(std::min<std::size_t>(widest, 1000));
}

const DIALOG_OPTIONS& options_or_default(const DIALOG_OPTIONS* options) {
    static const DIALOG_OPTIONS defaults{};
    return options != nullptr ? *options : defaults;
}

}  // namespace cellkit::dialogs
