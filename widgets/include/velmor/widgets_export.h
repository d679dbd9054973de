// VELMOR_WIDGETS_API marks what the widget library (Velmor::widgets) offers to its users. The
// library is compiled with hidden visibility, so in a shared build everything
// else stays inside it.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define VELMOR_WIDGETS_API __attribute__((visibility("default")))
#else
#define VELMOR_WIDGETS_API
#endif
