// The one walk over a field's mask and its input positions, shared by the
// display, the field editor, validation, blanking and the field values,
// with its bounds named: how much of the mask, and whether the buffer's
// zero byte ends the field.
#pragma once

#include <cellkit/constants.h>
#include <cellkit/entry.h>

namespace cellkit::entry {

// A field is drawn as one line of at most a screen row less one mask
// characters (79 on the 80x25 screen); the line buffers hold the longest.
int line_max();
inline constexpr int line_cap = SCREEN_COLS_MAX - 1;

// The field's mask and buffer, an empty string standing in for a null one.
const char* mask_of(const FIELD* f);
char* buffer_of(FIELD* f);

// How far a walk over a field reaches.
enum class Reach {
    // The field as the library shows and edits it: the mask's first
    // line_max characters, and the buffer up to its zero byte (the input
    // positions from there on hold no character: they show blanks, take
    // nothing, and the cursor leaves the field there).
    line,
    // Every underscore of the whole mask, each with a buffer character
    // whatever the buffer holds: what clear_template blanks (the buffer has
    // room for them all). A walk of this reach without a buffer counts the
    // field's length, binding no character.
    whole,
};

// A place in a field: mask character m, the x-th of the mask (from 1), and
// b, the buffer character of the underscore at m, or of the next underscore
// when m is a literal. The editor's cursor is a place (fx, mask, buff).
struct Place {
    int x;
    const char* m;
    char* b;
};

// The walk over one field's mask (an empty string standing in for a null
// mask or buffer). A place moves one mask character at a time, its buffer
// character with it past each underscore that holds one; a place of
// Reach::line never moves b past the buffer's zero byte.
class MaskWalk {
public:
    MaskWalk(const FIELD* f, Reach reach)
        : mask_(mask_of(f)),
          buffer_(buffer_of(const_cast<FIELD*>(f))),
          reach_(reach),
          limit_(line_max()) {}
    // The whole of a mask, without a buffer: b stays null.
    explicit MaskWalk(const char* m) : mask_(m), buffer_(nullptr), reach_(Reach::whole) {}

    // The mask's first character and the buffer's first.
    Place start() const { return {1, mask_, buffer_}; }

    // Whether p is behind the mask: on its zero byte or, for Reach::line,
    // past its line_max-th character.
    bool past_mask(const Place& p) const {
        return *p.m == '\0' || (reach_ == Reach::line && p.x > limit_);
    }
    static bool input(const Place& p) { return *p.m == '_'; }
    // Whether the buffer has a character at p: always for Reach::whole with
    // a buffer, never without one.
    bool holds(const Place& p) const {
        return reach_ == Reach::whole ? p.b != nullptr : *p.b != '\0';
    }
    // Whether p is past the field's last input position: behind the mask,
    // or (Reach::line) where the buffer has run out.
    bool past_end(const Place& p) const {
        return past_mask(p) || (reach_ == Reach::line && *p.b == '\0');
    }

    // One mask character on.
    void next(Place& p) const {
        if (input(p) && holds(p)) ++p.b;
        ++p.x;
        ++p.m;
    }
    // From p to the first input position at or after it, or behind the mask.
    void to_input(Place& p) const {
        while (!input(p) && !past_mask(p)) next(p);
    }
    // From an input position to the next one, or past the field's end;
    // nothing moves once past it.
    void forward(Place& p) const {
        if (past_end(p)) return;
        do next(p);
        while (!input(p) && !past_mask(p));
    }
    // From an input position back to the one before it; false, with
    // nothing moved, on the first.
    bool back(Place& p) const {
        if (p.b == buffer_) return false;
        --p.b;
        do {
            --p.m;
            --p.x;
        } while (!input(p) && p.m != mask_);
        return true;
    }
    // The field's first input position, or behind the mask when it has
    // none.
    Place first_input() const {
        Place p = start();
        to_input(p);
        return p;
    }
    // The input positions from p on, up to the field's end, that hold a
    // buffer character: the characters that insertion and deletion move.
    int positions_from(Place p) const {
        int n = 0;
        for (; !past_end(p); next(p)) n += input(p) ? 1 : 0;
        return n;
    }
    // All of them: for Reach::whole, the field's length.
    int positions() const { return positions_from(start()); }
    // How far into the buffer p stands (its input position, from 0).
    int offset(const Place& p) const { return static_cast<int>(p.b - buffer_); }
    char* buffer() const { return buffer_; }

private:
    const char* mask_;
    char* buffer_;
    Reach reach_;
    int limit_ = line_cap;  // line_max() when the walk began
};

}  // namespace cellkit::entry
