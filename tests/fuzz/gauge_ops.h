// Random operations on the gauge, decoded from bytes, with the picture check:
// two gauges alike take every operation, one refreshing incrementally, the
// other always drawing the whole frame, and every few operations their
// bitmaps, the control's canvas and their state must agree byte for byte. Both the libFuzzer entry and the
// seeded driver use this one decoder, so an input means the same operations to both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmor::fuzz {

// Reads the operations from `data` until it runs out or `maxOps` have run,
// comparing the two gauges after every `every` operations and after the
// last. Empty when they always agreed; otherwise what differed, with the
// operations that led there.
std::string Run(const std::uint8_t* data, std::size_t size, std::size_t maxOps, int every);

// How many operations the last Run applied.
std::size_t LastRunOperations();

}  // namespace velmor::fuzz
