// The help routine inside one key read of a loop that shows a cursor of its
// own: the routine runs as the key reader calls it, and the loop's screen
// comes back as soon as it returns. Header-only, since the field editor
// above the window manager uses it too and a shared window library exports
// nothing but the API.
#pragma once

#include <cellkit/window.h>

namespace cellkit::window {

// While one key read waits, the application's help routine may open and
// close windows: closing one makes the loop's window current again, which
// parks the cursor and puts the window's colours in force. With a HelpInRead
// alive around the read, each time the routine returns, before the reader
// waits for the next key, the colours in force at the read come back and
// `back` (with `context`) puts the loop's cursor back, so that the user
// reads the screen with the cursor where the loop shows it. Inside the routine
// helpfunc is the routine's own value: it may read, change or clear it, and
// a help key pressed in the routine's own reads calls it directly, nested,
// with nothing put back in between. Whatever the routine leaves in helpfunc
// holds after the read. Readers nest (a help routine that runs a selection
// of its own): each puts back its own screen.
class HelpInRead {
public:
    HelpInRead(void (*back)(void*), void* context)
        : outer_(current), back_(back), context_(context) {
        if (helpfunc == nullptr) return;
        routine_ = helpfunc;
        colours_ = _video.attribute;
        helpfunc = run;
        current = this;
    }
    ~HelpInRead() {
        if (current != this) return;  // no routine was set: nothing installed
        if (helpfunc == run) helpfunc = routine_;
        current = outer_;
    }
    HelpInRead(const HelpInRead&) = delete;
    HelpInRead& operator=(const HelpInRead&) = delete;

private:
    static void run() {
        HelpInRead* const self = current;
        helpfunc = self->routine_;
        self->routine_();
        self->routine_ = helpfunc;  // whatever it left in force
        if (self->routine_ != nullptr) helpfunc = run;
        _video.attribute = self->colours_;
        self->back_(self->context_);
    }

    static inline HelpInRead* current = nullptr;  // the innermost reader with a routine
    HelpInRead* outer_;
    void (*routine_)() = nullptr;
    unsigned char colours_ = 0;
    void (*back_)(void*);
    void* context_;
};

}  // namespace cellkit::window
