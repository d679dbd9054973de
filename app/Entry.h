// The program's entry sequence and the checks around it, kept apart from
// main() so that they can be exercised in-process.
#pragma once

#include <exception>
#include <functional>
#include <string>

// True when the environment names a display the toolkit can open: DISPLAY,
// WAYLAND_DISPLAY or an explicit QT_QPA_PLATFORM (offscreen, xcb, ...).
bool HasDisplay();
// What the program prints on standard error when there is no display.
std::string NoDisplayMessage(const std::string& program);

// Runs `sequence` inside the program's exception guard. A vcl::Exception that
// escapes is handed to `report` as it is; any other exception is replaced by a
// vcl::Exception with an empty message. Returns 0 in every case.
int RunGuarded(const std::function<void()>& sequence,
               const std::function<void(const std::exception&)>& report);
