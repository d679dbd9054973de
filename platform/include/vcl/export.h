// VCL_API marks what the platform library offers to its users: its classes,
// free functions and variables. The library is compiled with hidden
// visibility, so in a shared build everything else stays inside it.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define VCL_API __attribute__((visibility("default")))
#else
#define VCL_API
#endif
