// The tick label notation and the label formatter: the gauge's label
// properties (cls_VelmorGauge) and its label helpers share them.
#pragma once

#include <functional>
#include <string>

namespace velmor {

/// How a label writes its number.
enum TTickLabelNotation : int {
    tnPlain,       ///< the general format with the gauge's precision: "2500", "0.001", "1.5E07"
    tnSI,          ///< an SI prefix: "2.5k", "1M", "10µ"
    tnScientific,  ///< "2.5e3", "1e-3"; on a logarithmic scale "10³", "2×10⁻³"
};

/// Gives the text of a label for its value (UTF-8). It replaces the format and
/// the notation; an empty text leaves that label out.
using TLabelTextEvent = std::function<std::string(double value)>;

}  // namespace velmor
