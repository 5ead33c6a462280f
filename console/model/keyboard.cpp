// Key reads: getch hands on the backend's key reports, two-code keys in two
// calls, and remembers where the last one came from.
#include "state.hpp"

using namespace cellkit::console;

extern "C" int getch(void) {
    auto& s = detail::state();
    if (s.pending_second >= 0) {
        const int second = s.pending_second;
        s.pending_second = -1;
        return second;
    }
    detail::present();
    const Key k = backend().read_key();
    s.origin = k.origin;
    if (k.code == 0) s.pending_second = k.second;
    return k.code;
}

namespace cellkit::console {

KeyOrigin getch_origin() { return detail::state().origin; }

}  // namespace cellkit::console
