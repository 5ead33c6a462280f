// The gauge's input read into percentages and texts.
#include "gauge_input.hpp"

#include <charconv>

namespace cellkit::dialog_cmd {

// Turns bytes that arrive in arbitrary pieces into gauge updates. feed cuts them at line feeds and
// keeps an unfinished tail in partial_ for the next call; line reads each whole line according to
// whether a block is open. finish must come last, to flush the tail and an open block.
std::optional<int> gauge_percent(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    long n = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), n);
    if (line.empty() || end != line.data() + line.size()) return std::nullopt;
    // Digits too many for a long are still consumed to the end, so such a line passes the test
    // above and is cut by its sign.
    if (ec == std::errc::result_out_of_range) return line.front() == '-' ? 0 : 100;
    if (ec != std::errc{}) return std::nullopt;
    return static_cast<int>(n < 0 ? 0 : n > 100 ? 100 : n);
}

void GaugeInput::line(std::string_view text, std::vector<GaugeUpdate>& out) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text == "XXX") {
        if (in_block_) out.push_back(std::move(block_));
        in_block_ = !in_block_;
        block_started_ = false;
        // The move above leaves block_ unspecified, so it is reset before the next block.
        block_ = {};
        return;
    }
    if (!in_block_) {
        if (auto p = gauge_percent(text)) out.push_back({p, std::nullopt});
        return;
    }
    if (!block_started_) {
        // Set whether or not the line is a number, so a number further down the block is text.
        block_started_ = true;
        if (auto p = gauge_percent(text)) {
            block_.percent = p;
            return;
        }
    }
    if (block_.text)
        *block_.text += '\n';
    else
        block_.text.emplace();
    *block_.text += text;
}

std::vector<GaugeUpdate> GaugeInput::feed(std::string_view bytes) {
    std::vector<GaugeUpdate> out;
    for (;;) {
        const auto nl = bytes.find('\n');
        if (nl == std::string_view::npos) break;
        if (partial_.empty()) {
            line(bytes.substr(0, nl), out);
        } else {
            partial_.append(bytes.substr(0, nl));
            // line gets a view into partial_, so clearing must wait until it returns.
            line(partial_, out);
            partial_.clear();
        }
        bytes.remove_prefix(nl + 1);
    }
    partial_.append(bytes);
    return out;
}

std::vector<GaugeUpdate> GaugeInput::finish() {
    std::vector<GaugeUpdate> out;
    if (!partial_.empty()) {
        line(partial_, out);
        partial_.clear();
    }
    if (in_block_ && (block_.percent || block_.text)) out.push_back(std::move(block_));
    in_block_ = false;
    block_ = {};
    return out;
}

}  // namespace cellkit::dialog_cmd
