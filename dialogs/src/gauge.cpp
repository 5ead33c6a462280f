// The boxes that stay open while the program goes on: the info box and the
// gauge, one at a time.
#include <algorithm>
#include <cstring>
#include <memory>

#include "box.hpp"
#include "layout.hpp"
#include "state.hpp"

namespace cellkit::dialogs {

namespace {

// Keeps one box on the screen after the call that opened it has returned, holding it in the shared
// open_box. Opening is refused while a box is held; otherwise the size is worked out, the text
// drawn and the box stored there for later calls. Updating and closing work only while that box is
// the top window, because drawing and deleting act on the current window.
constexpr int side_cols = 4, gauge_cols = 60;

// A null box means nothing is open. text_rows is kept so that an update fills the same rows as the
// opening did.
struct Open {
    std::unique_ptr<Box> box;
    bool gauge = false;
    int text_rows = 0;
    int percent = 0;
};
Open open_box;

void draw_text(const Box& box, std::string_view text, int rows) {
    const std::vector<std::string> lines = wrap(text, box.rect().width() - side_cols);
    for (int r = 0; r < rows; ++r) {
        const auto at = static_cast<std::size_t>(r);
        // Rows past the last line are blanked, so a shorter text leaves nothing of a longer one;
        // lines past the last row are dropped.
        box.put(2, 2 + r, at < lines.size() ? " " + lines[at] : "", colour_box, box.inner_cols());
    }
}

// The bar on the box's last interior row but one, one blank column each
// side: filled from the left, the percentage in its middle.
void draw_bar(const Box& box, int percent) {
    // Window rows count the frame as row 1: with height 10 the interior is rows 2 to 9 and the bar
    // is on row 8.
    const int cols = box.inner_cols() - 2, row = box.inner_rows();
    // Rounds down, so the bar is full only at 100: of 56 columns, 99% fills 55. The callers clamp
    // percent, which keeps both substr calls in range.
    const int filled = cols * percent / 100;
    std::string bar(static_cast<std::size_t>(cols), ' ');
    const std::string label = std::to_string(percent) + "%";
    if (static_cast<int>(label.size()) <= cols)
        bar.replace(static_cast<std::size_t>((cols - static_cast<int>(label.size())) / 2),
                    label.size(), label);
    // The label is already in the bar, so the split can colour it in two parts: at 50% of 56
    // columns, "50" falls in the filled part and "%" after it.
    box.put(3, row, bar.substr(0, static_cast<std::size_t>(filled)), colour_selected);
    box.put(3 + filled, row, bar.substr(static_cast<std::size_t>(filled)), colour_box);
}

int open(const DIALOG_OPTIONS* options, const char* text, bool gauge, int percent) {
    if (open_box.box) return DIALOG_ERROR;
    const DIALOG_OPTIONS& o = options_or_default(options);
    const std::string_view body = text != nullptr ? text : "";
    const int title = o.title != nullptr ? static_cast<int>(std::strlen(o.title)) + 4 : 0;
    // A gauge's text does not widen it; it wraps to the width chosen.
    const int fit =
        gauge ? std::max(gauge_cols, title) : std::max(natural_width(body) + side_cols, title);
    const int width = box_size(o.width, fit, side_cols + 1, room_cols());
    if (width == 0) return DIALOG_ERROR;
    const int lines = static_cast<int>(wrap(body, width - side_cols).size());
    // A gauge: the text, a blank row, the bar, a blank row.
    const int below = gauge ? (lines > 0 ? 3 : 2) : 0;
    // Two lines in a gauge ask for 2 + 3 + 2 = 7 rows.
    const int height = box_size(o.height, lines + below + 2, (gauge ? 2 : 1) + 2, room_rows());
    if (height == 0) return DIALOG_ERROR;
    auto box = std::make_unique<Box>(o, centred(width, height));
    // Leaving here destroys the Box, which closes a back title's window if that one had opened.
    if (!box->ok()) return DIALOG_ERROR;
    // Taken from the real height: a taller box gives the text more rows, a very low one gives it
    // none.
    const int text_rows = std::max(0, box->inner_rows() - below);
    draw_text(*box, body, text_rows);
    open_box = Open{std::move(box), gauge, text_rows, std::clamp(percent, 0, 100)};
    // box was moved from above, so the drawing goes through open_box.
    if (gauge) draw_bar(*open_box.box, open_box.percent);
    return DIALOG_OK;
}

}  // namespace

void reset() {
    // Without the release, the assignment below would destroy the Box and delete its windows.
    if (open_box.box) open_box.box->release();
    open_box = Open{};
}

}  // namespace cellkit::dialogs

extern "C" int dialog_info(const DIALOG_OPTIONS* options, const char* text) {
    return cellkit::dialogs::open(options, text, false, 0);
}

extern "C" int dialog_gauge_open(const DIALOG_OPTIONS* options, const char* text, int percent) {
    return cellkit::dialogs::open(options, text, true, percent);
}

extern "C" int dialog_gauge_update(int percent, const char* text) {
    using namespace cellkit::dialogs;
    if (!open_box.box || !open_box.gauge || !open_box.box->on_top()) return DIALOG_ERROR;
    open_box.percent = std::clamp(percent, 0, 100);
    // Null keeps the text on the screen; an empty string blanks its rows.
    if (text != nullptr) draw_text(*open_box.box, text, open_box.text_rows);
    draw_bar(*open_box.box, open_box.percent);
    return DIALOG_OK;
}

extern "C" int dialog_close(void) {
    using namespace cellkit::dialogs;
    if (!open_box.box || !open_box.box->on_top()) return DIALOG_ERROR;
    open_box = Open{};  // the box's windows close with it
    return DIALOG_OK;
}
