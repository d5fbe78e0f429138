#pragma once
// Decoding of encoded images (PNG, BMP, JPEG, GIF, icon) through GDI+ into plain pixels:
// the one place the picture classes meet the system's decoders.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class TBitmap;

struct TDecodedFrame {
  int Width = 0;
  int Height = 0;
  // Straight (not premultiplied) 0xAARRGGBB, top row first.
  std::vector<std::uint32_t> Pixels;
  // How long the frame shows in an animation, in milliseconds.
  int DelayMs = 0;
};

struct TDecodedImage {
  std::vector<TDecodedFrame> Frames;
  // The decoder reported an alpha channel (a format with alpha, a palette with transparency).
  bool HasAlpha = false;
  // Plays of an animation; 0 is endless.
  int LoopCount = 0;
};

// Raises EGraphicError when the data is no image the system reads. AllFrames decodes every
// frame of an animation; otherwise only the first.
TDecodedImage DecodeImage(const void* Data, std::size_t Size, bool AllFrames = false);

// Loads the system's image decoders by decoding Sample (an encoded image that stays in
// memory, such as a resource) and dropping the result, on the calling thread: meant for a
// thread other than the main one. The first decode of a process loads the imaging library and
// its codecs, which under Wine takes tens of milliseconds of the start; a warm-up lets that
// overlap whatever the main thread does in the meantime. A DecodeImage that comes while it
// runs waits for it, so no two first decodes run at once; a warm-up that comes after any
// decode, or once the process ends, does nothing. Needs GDI+ started.
void WarmUpImageDecoders(const void* Sample, std::size_t Size);

// Makes Bitmap a copy of the frame: 32 bits with premultiplied alpha when Alpha, otherwise
// 24 bits.
void FrameToBitmap(const TDecodedFrame& Frame, bool Alpha, TBitmap& Bitmap);

}  // namespace platform
