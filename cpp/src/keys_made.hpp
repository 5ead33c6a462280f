// Key values made from what the C calls report.
#pragma once

#include <cellkit/cpp/keys.hpp>

namespace cellkit::detail {

// The key that getkey has just returned as code, with the origin it gives.
Key key_read(int code);
// A code that the library hands to a callback (a leave check's key), its
// origin told by the code alone.
Key key_handed(int code);

}  // namespace cellkit::detail
