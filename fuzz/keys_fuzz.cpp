// Fuzz target of the key decoder: random bytes in random reads at random
// times, keys and mouse reports in every encoding alike, inside pastes and
// outside, decoded as read and also with the complete inputs taken early.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "terminal/input/keys.hpp"

namespace cellkit::console::terminal {

struct KeyDecoderProbe {
    static std::size_t held(const KeyDecoder& d) { return d.pending_.size() - d.head_; }
    static bool in_paste(const KeyDecoder& d) { return d.in_paste_; }
};

}  // namespace cellkit::console::terminal

namespace {

using cellkit::console::terminal::Input;
using cellkit::console::terminal::KeyDecoder;
using cellkit::console::terminal::KeyDecoderProbe;
using cellkit::console::terminal::KeyModes;

// The longest sequence the decoder holds whole.
constexpr std::size_t max_held = 64;

void require(bool ok) {
    if (!ok) __builtin_trap();
}

// A mouse event names a button on a cell of the largest screen (which
// cell of the screen shown it is, is the view's to say); the wheel is never
// released; the time is the reader's to stamp.
bool valid_mouse(const cellkit::console::Key& k) {
    using cellkit::console::MouseButton;
    const auto& m = k.mouse;
    const bool wheel = m.button == MouseButton::wheel_up || m.button == MouseButton::wheel_down;
    return k.code == 0 && k.second == 0 && m.col >= 1 && m.col <= cellkit::console::max_cols &&
           m.row >= 1 && m.row <= cellkit::console::max_rows &&
           m.button <= MouseButton::wheel_down && !(wheel && m.release) && m.ms == 0;
}

bool valid(const Input& in) {
    const uint8_t code = in.key.code, second = in.key.second;
    if (in.key.origin == cellkit::console::KeyOrigin::mouse)
        return in.kind == Input::Kind::key && valid_mouse(in.key);
    if (in.key.mouse != cellkit::console::Mouse{}) return false;
    // Text is a character: never a two-code key, a signal or a reply.
    if (in.key.origin == cellkit::console::KeyOrigin::text &&
        (in.kind != Input::Kind::key || code == 0))
        return false;
    switch (in.kind) {
        case Input::Kind::key:
            return (code != 0 && second == 0) || (code == 0 && second != 0);
        case Input::Kind::interrupt:
            return code == 3;
        case Input::Kind::suspend:
            return code == 26;
        case Input::Kind::quit:
            return code == 28;
        case Input::Kind::kitty_flags:
        case Input::Kind::device_attrs:
        case Input::Kind::cursor_style:
        case Input::Kind::synchronized_output:
            return in.value >= 0;
        case Input::Kind::unmappable:  // a code point the code page lacks
            return in.value > 0 && in.value <= 0x10FFFF;
    }
    return false;
}

}  // namespace

// Decodes the chunks all fed at one moment, then everything past the delay.
std::vector<Input> at_once(const std::vector<std::string>& chunks, const KeyModes& modes) {
    KeyDecoder d(50, modes);
    std::vector<Input> out;
    for (const auto& chunk : chunks) {
        d.feed(chunk, 0);
        while (const auto in = d.next(0, KeyDecoder::Held::decide).input) out.push_back(*in);
    }
    while (const auto in = d.next(d.esc_delay_ms(), KeyDecoder::Held::decide).input)
        out.push_back(*in);
    return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider fdp(data, size);
    const int delay = fdp.ConsumeIntegralInRange(0, 100);
    // The kitty keyboard protocol on or off (CSI P is F1 or Delete), the
    // older mouse encoding possible or not (CSI M a report or Ctrl+Delete).
    KeyModes modes;
    modes.kitty = fdp.ConsumeBool();
    modes.sgr_mouse_only = fdp.ConsumeBool();
    KeyDecoder d(delay, modes);
    // Fed alike, but after each feed its complete inputs are taken first,
    // as the presenter takes them while the program computes, and read as
    // the key reader reads, which asks without deciding before it lets time
    // decide: it must give the same inputs at the same moments.
    KeyDecoder early(delay, modes);
    std::vector<Input> out, early_out;
    int64_t t = fdp.ConsumeIntegral<uint32_t>();
    std::size_t fed = 0, inputs = 0;
    const auto drain = [&] {
        for (;;) {
            auto in = early.next(t, KeyDecoder::Held::wait).input;
            if (!in) in = early.next(t, KeyDecoder::Held::decide).input;
            if (!in) break;
            early_out.push_back(*in);
        }
        KeyDecoder::Next n;
        while ((n = d.next(t, KeyDecoder::Held::decide)).input) {
            const Input& in = *n.input;
            out.push_back(in);
            require(valid(in));
            // Only text comes inside a paste, all of it marked, and only it.
            require(in.key.pasted == KeyDecoderProbe::in_paste(d));
            require(++inputs <= fed);  // every input consumes at least one byte
        }
        const int w = n.wait_ms;
        // A paste waits for its next bytes up to its pause, anything else
        // at most the delay; for ever only with nothing held.
        require(w >= -1 &&
                w <= (KeyDecoderProbe::in_paste(d) ? KeyDecoder::paste_pause_ms : delay));
        require(w != -1 || (KeyDecoderProbe::held(d) == 0 && !KeyDecoderProbe::in_paste(d)));
        require(KeyDecoderProbe::held(d) <= max_held);
    };
    std::vector<std::string> chunks;
    while (fdp.remaining_bytes() > 0) {
        chunks.push_back(fdp.ConsumeBytesAsString(fdp.ConsumeIntegralInRange(1, 48)));
        d.feed(chunks.back(), t);
        early.feed(chunks.back(), t);
        while (const auto in = early.next(t, KeyDecoder::Held::keep).input)
            early_out.push_back(*in);
        fed += chunks.back().size();
        drain();
        t += fdp.ConsumeIntegralInRange(0, 120);
        drain();
    }
    t += delay;
    drain();
    t += delay;  // the tail of a reply cut by the delay is awaited one delay more
    drain();
    // Past the delay nothing is held, but in a paste.
    const KeyDecoder::Next settled = d.next(t, KeyDecoder::Held::keep);
    require(!settled.input && (settled.wait_ms == -1 || KeyDecoderProbe::in_paste(d)));
    require(KeyDecoderProbe::held(d) == 0 || KeyDecoderProbe::in_paste(d));
    t += KeyDecoder::paste_pause_ms;  // a paste without its end has ended by now
    drain();
    const KeyDecoder::Next ended = d.next(t, KeyDecoder::Held::keep);
    require(!ended.input && ended.wait_ms == -1 && KeyDecoderProbe::held(d) == 0 &&
            !KeyDecoderProbe::in_paste(d));
    require(early_out == out);

    // Within the delay, how reads split the bytes changes nothing.
    std::string all;
    for (const auto& chunk : chunks) all += chunk;
    require(at_once(chunks, modes) == at_once({all}, modes));
    return 0;
}
