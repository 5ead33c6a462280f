// A prompt's line breaks and codes as scripts write them, made into the
// text a box shows. Pure.
#pragma once

#include <string>
#include <string_view>

namespace cellkit::dialog_cmd {

// A prompt as the boxes show it: the two characters \n break the line;
// a line feed breaks it too with cr_wrap, and is a blank without (so that
// a script may wrap its source lines as it likes); a tab is a blank; with
// colors, the colour codes \Z0..\Z7, \Zb, \ZB, \Zu, \ZU, \Zr, \ZR and \Zn
// are left out.
std::string prompt_text(std::string_view text, bool cr_wrap, bool colors);

}  // namespace cellkit::dialog_cmd
