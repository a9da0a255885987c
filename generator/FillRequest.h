#pragma once

#include "generator/Random.h"
#include "model/Json.h"

#include <set>
#include <string>

namespace rv {

// What the renderer asks of one fill bar besides the bar, the fill type and the
// fill stream. The defaults are those of a plain one-bar fill.
struct FillRequest
{
    // The style's "fill" object; null stands for an empty object.
    const Json* settings = nullptr;
    // The "humanize" control: scales the timing and velocity noise.
    double humanize = 0.3;
    // Intensity factor: multiplies every velocity.
    double intensity = 1.0;
    // Keys of fills already used (figure fills only); null: nothing is avoided.
    const std::set<std::string>* avoid = nullptr;
    // Most figure fills drawn for one request.
    int tries = 12;
    // The bar's index within a fill of several bars, and their number (build).
    int barIndex = 0;
    int barCount = 1;
    // The section's energy (figure fills).
    double energy = 0.5;
    // Stream of the build's plan, shared by every bar of one build; null: the
    // fill stream itself.
    Pcg32* planStream = nullptr;
};

} // namespace rv
