#pragma once

#include "calc/calculation_context.hpp"
#include "console/console.hpp"
#include "optics/image_format.hpp"

namespace calc {

// The depth of field calculator words the default differently.
enum class FormatPage { Standard, DepthOfField };

// Shows the format page until a, b, c or d (either case) or Enter for the
// default is pressed; keeps the choice in the context.
const optics::ImageFormat& selectImageFormat(console::Console& console, CalculationContext& context,
                                             FormatPage page = FormatPage::Standard);

}  // namespace calc
