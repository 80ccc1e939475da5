// Starting Qt for the layer: everything that has to happen before, around
// and just after Qt's application object is made, which TApplication then
// configures.
#pragma once

#include <memory>
#include <string>
#include <vector>

class QApplication;

// Qt's application object for the program `argv0`; Qt gets no other argument.
// On the way:
//  - the platform: X11 unless the user names one or only a Wayland display
//    is there;
//  - SIGPIPE ignored, so that a display lost mid-write is reported by Qt;
//  - the system's font configuration read on a thread of its own while Qt
//    connects to the display, the environment checked afterwards to be as
//    that thread relied on (a difference is reported on standard error);
//  - Qt's messages held back while it starts: if no platform starts, the
//    program ends with code 1 and one line giving Qt's reason; once it has
//    started they are printed, and from then on a lost display ends the
//    program at once with code 1 and Qt's line.
// When the object is destroyed, the message handler from before is put back.
std::unique_ptr<QApplication> ArrancarQt(const char* argv0);

// The environment as "NAME=value" entries, in its order.
std::vector<std::string> CopiaDelEntorno();
// What changed between two copies of the environment, one line per variable
// ("NAME added", "NAME removed", "NAME changed"), except the removal of a
// desktop start-up token, which Qt takes out once it has read it.
std::vector<std::string> CambiosDelEntorno(const std::vector<std::string>& antes,
                                           const std::vector<std::string>& despues);
