#pragma once
// Where a button draws its parts: the rectangles of its frame, caption, drop-down indicator,
// image and text, and how the text is aligned in its rectangle, from the button's size and
// settings and its text's measured size. A pure function, so that a table can test it.
#include "vela/foundation/Types.hpp"

namespace vela {

struct TButtonLayoutInput {
  TRect Bounds;          // the client rectangle
  int TextWidth = 0;     // the caption's measured size
  int TextHeight = 0;
  double LineWidth = 0;  // the frame's stroke
  int Margin = 0;
  bool Dropdown = false;      // a drop-down button keeps room for its indicator at the right
  bool ImageEnabled = false;  // an image beside or above the text
  bool WordWrap = false;
  double ImageScale = 1.0;  // the image's side, in text heights
  FXDrawLayout ImageLayout = FXDrawLayout::Left;
  FXLayout Horizontal = FXLayout::Center;
  FXLayout Vertical = FXLayout::Center;
};

struct TButtonLayout {
  TRect Draw;       // the whole button
  TRect Caption;    // inside the frame and margin
  TRect Indicator;  // the drop-down arrow's place; empty for other kinds
  TRect Image;      // empty without an image
  TRect Text;
  FXTextFlags TextFlags;
};

TButtonLayout LayOutButton(const TButtonLayoutInput& In);

}  // namespace vela
