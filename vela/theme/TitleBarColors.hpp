#pragma once
// Colouring a form's custom title bar from a background and a foreground colour.
#include "platform/ui/Form.hpp"
#include "vela/foundation/ColorFunctions.hpp"

namespace vela {

// Sets the twelve colour slots of Form's custom title bar (see MakeTitleBarColors) in their
// order, then has the title bar repaint.
void ApplyTitleBarColors(platform::TCustomForm* Form, TColor Background, TColor Foreground);

}  // namespace vela
