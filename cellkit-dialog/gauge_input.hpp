// What a gauge reads on its standard input, a line at a time: a line that
// is a number sets the percentage (cut to 0..100); a line "XXX" opens a
// block whose first line may be a percentage and whose other lines, up to
// the next "XXX", become the gauge's new text. Other lines outside a block
// are ignored. Pure: bytes in, updates out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cellkit::dialog_cmd {

struct GaugeUpdate {
    std::optional<int> percent;
    std::optional<std::string> text;
};

class GaugeInput {
public:
    // Takes the next bytes of the input; returns the updates that whole
    // lines among them make, in order.
    std::vector<GaugeUpdate> feed(std::string_view bytes);
    // The input has ended: a last line without its line feed counts; a
    // block still open is shown as it stands.
    std::vector<GaugeUpdate> finish();

private:
    void line(std::string_view text, std::vector<GaugeUpdate>& out);

    std::string partial_;
    bool in_block_ = false;
    bool block_started_ = false;  // a line of the block has been read
    GaugeUpdate block_;
};

// A percentage line: the number, cut to 0..100; nothing for another line.
std::optional<int> gauge_percent(std::string_view line);

}  // namespace cellkit::dialog_cmd
