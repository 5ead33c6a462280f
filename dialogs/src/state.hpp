// The dialogs' own state: the info box or gauge left open between calls,
// and the reset to the start state, for the layer and its tests.
#pragma once

namespace cellkit::dialogs {

// Forgets the open info box or gauge without closing its windows (the
// window manager's reset releases them): the state at program start.
void reset();

}  // namespace cellkit::dialogs
