#include "platform/graphics/ImageDecoder.hpp"

#include <shlwapi.h>

#include <memory>
#include <mutex>

#include "platform/graphics/Bitmap.hpp"
#include "platform/core/Errors.hpp"
#include "platform/graphics/GdiPlus.hpp"

namespace platform {

namespace {

struct ReleaseStream {
  void operator()(IStream* s) const { s->Release(); }
};

int FrameDelayMs(Gdiplus::Bitmap& image, unsigned frame) {
  const UINT size = image.GetPropertyItemSize(PropertyTagFrameDelay);
  if (size == 0) return 0;
  std::vector<std::uint8_t> buffer(size);
  auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
  if (image.GetPropertyItem(PropertyTagFrameDelay, size, item) != Gdiplus::Ok) return 0;
  const unsigned count = item->length / sizeof(LONG);
  if (frame >= count) return 0;
  return static_cast<int>(static_cast<const LONG*>(item->value)[frame]) * 10;
}

int LoopCount(Gdiplus::Bitmap& image) {
  const UINT size = image.GetPropertyItemSize(PropertyTagLoopCount);
  if (size == 0) return 0;
  std::vector<std::uint8_t> buffer(size);
  auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
  if (image.GetPropertyItem(PropertyTagLoopCount, size, item) != Gdiplus::Ok || item->length < 2) return 0;
  return *static_cast<const std::uint16_t*>(item->value);
}

TDecodedFrame ReadFrame(Gdiplus::Bitmap& image) {
  TDecodedFrame frame;
  frame.Width = static_cast<int>(image.GetWidth());
  frame.Height = static_cast<int>(image.GetHeight());
  frame.Pixels.resize(static_cast<std::size_t>(frame.Width) * frame.Height);
  if (frame.Pixels.empty()) return frame;
  // Locking into our own buffer lets GDI+ convert whatever it decoded to straight ARGB.
  Gdiplus::BitmapData data{};
  data.Width = static_cast<UINT>(frame.Width);
  data.Height = static_cast<UINT>(frame.Height);
  data.Stride = frame.Width * 4;
  data.PixelFormat = PixelFormat32bppARGB;
  data.Scan0 = frame.Pixels.data();
  Gdiplus::Rect all(0, 0, frame.Width, frame.Height);
  CheckGdiPlus(image.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                              PixelFormat32bppARGB, &data),
               L"Reading the image's pixels");
  image.UnlockBits(&data);
  return frame;
}

TDecodedImage Decode(const void* data, std::size_t size, bool allFrames) {
  EnsureGdiPlus();
  std::unique_ptr<IStream, ReleaseStream> stream(
      ::SHCreateMemStream(static_cast<const BYTE*>(data), static_cast<UINT>(size)));
  if (!stream) throw EGraphicError(L"Out of memory for the image");
  std::unique_ptr<Gdiplus::Bitmap> image(Gdiplus::Bitmap::FromStream(stream.get()));
  if (!image || image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0)
    throw EGraphicError(L"The data is not an image this system can decode");

  TDecodedImage result;
  const Gdiplus::PixelFormat format = image->GetPixelFormat();
  result.HasAlpha = Gdiplus::IsAlphaPixelFormat(format) || (image->GetFlags() & Gdiplus::ImageFlagsHasAlpha);
  UINT frames = 1;
  GUID dimension = Gdiplus::FrameDimensionTime;
  if (allFrames) {
    frames = image->GetFrameCount(&dimension);
    if (frames == 0) frames = 1;
    result.LoopCount = LoopCount(*image);
  }
  for (UINT i = 0; i < frames; ++i) {
    if (frames > 1) CheckGdiPlus(image->SelectActiveFrame(&dimension, i), L"Selecting an animation frame");
    TDecodedFrame frame = ReadFrame(*image);
    frame.DelayMs = frames > 1 ? FrameDelayMs(*image, i) : 0;
    result.Frames.push_back(std::move(frame));
  }
  return result;
}

// The first decode of a process loads the imaging library and its codecs; two at once, on
// two threads, are not safe. Every decode holds the lock, so a decode on the main thread waits
// for a warm-up that runs; a warm-up that comes after any decode, or while the process ends,
// has nothing left to do.
struct TDecoders {
  std::mutex Lock;
  bool Loaded = false;
  bool Closing = false;
};

// Never destroyed: a warm-up may still come on the background thread while the statics of
// the ending process go, and its lock must outlive them. What ends with them is a mark,
// made after the GDI+ session (so it goes first) at the first use here.
TDecoders& Decoders() {
  static TDecoders* const decoders = new TDecoders;
  static const struct TClosingMark {
    ~TClosingMark() {
      std::lock_guard guard(decoders->Lock);
      decoders->Closing = true;
    }
  } closing;
  return *decoders;
}

}  // namespace

void WarmUpImageDecoders(const void* Sample, std::size_t Size) {
  TDecoders& decoders = Decoders();
  std::lock_guard guard(decoders.Lock);
  if (decoders.Loaded || decoders.Closing) return;
  // An apartment of its own for the imaging library's objects, on a thread that has none.
  const bool com = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  try {
    Decode(Sample, Size, false);
  } catch (...) {
    // The decode that needs the picture reports what is wrong with it.
  }
  decoders.Loaded = true;
  if (com) ::CoUninitialize();
}

TDecodedImage DecodeImage(const void* data, std::size_t size, bool allFrames) {
  TDecoders& decoders = Decoders();
  std::lock_guard guard(decoders.Lock);
  decoders.Loaded = true;
  return Decode(data, size, allFrames);
}

void FrameToBitmap(const TDecodedFrame& frame, bool alpha, TBitmap& bitmap) {
  bitmap.SetSize(0, 0);
  bitmap.SetPixelFormat(alpha ? TPixelFormat::pf32bit : TPixelFormat::pf24bit);
  bitmap.SetAlphaFormat(alpha ? TAlphaFormat::afPremultiplied : TAlphaFormat::afIgnored);
  bitmap.SetSize(frame.Width, frame.Height);
  for (int y = 0; y < frame.Height; ++y) {
    const std::uint32_t* src = frame.Pixels.data() + static_cast<std::size_t>(y) * frame.Width;
    auto* row = static_cast<std::uint8_t*>(bitmap.GetScanLine(y));
    for (int x = 0; x < frame.Width; ++x) {
      const std::uint32_t p = src[x];
      const unsigned a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (alpha) {
        row[0] = static_cast<std::uint8_t>(b * a / 255);
        row[1] = static_cast<std::uint8_t>(g * a / 255);
        row[2] = static_cast<std::uint8_t>(r * a / 255);
        row[3] = static_cast<std::uint8_t>(a);
        row += 4;
      } else {
        row[0] = static_cast<std::uint8_t>(b);
        row[1] = static_cast<std::uint8_t>(g);
        row[2] = static_cast<std::uint8_t>(r);
        row += 3;
      }
    }
  }
}

}  // namespace platform
