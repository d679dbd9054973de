// VELMOR_GAUGEQT_API marks what the Qt face library (Velmor::gaugeqt) offers to its users. The
// library is compiled with hidden visibility, so in a shared build everything
// else stays inside it.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define VELMOR_GAUGEQT_API __attribute__((visibility("default")))
#else
#define VELMOR_GAUGEQT_API
#endif
