/*
 * Checks the environment for a display, words the message for when there is none, and keeps
 * exceptions from the run from reaching main().
 */
#include "Entry.h"

#include <cstdlib>

#include "vcl/types.h"

namespace {

bool IsSet(const char* name) {
    const char* v = std::getenv(name);
    // Null is tested before the dereference; a variable set to an empty string counts as unset.
    return v && *v;
}

}  // namespace

bool HasDisplay() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM"); }

std::string NoDisplayMessage(const std::string& program) {
    return program +
           ": no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
           "Run it on a desktop session, or under a virtual X server:\n"
           "    xvfb-run -a " +
           program +
           "\n"
           "(or set QT_QPA_PLATFORM, e.g. QT_QPA_PLATFORM=offscreen, to run without showing anything).\n";
}

int RunGuarded(const std::function<void()>& sequence,
               const std::function<void(const std::exception&)>& report) {
    try {
        sequence();
    } catch (const vcl::Exception& e) {
        // An exception thrown by report itself leaves RunGuarded, as the catch below covers only
        // the try block.
        report(e);
    } catch (...) {
        report(vcl::Exception(""));
    }
    return 0;
}
