/*
 * Decodes an icon's first image into the bitmap from Image() and makes an HICON from it only when
 * GetHandle is called. The handle is then cached until the next load.
 */
#include "platform/graphics/Icon.hpp"

#include "platform/core/Errors.hpp"
#include "platform/graphics/ImageDecoder.hpp"

namespace platform {

std::unique_ptr<TGraphic> TIcon::Clone() const {
  auto copy = std::make_unique<TIcon>();
  // FHandle is not copied; the clone makes its own on demand.
  Image().AssignTo(copy->Image());
  copy->SetTransparent(true);
  copy->KeepData(*this);
  return copy;
}

void TIcon::LoadFromMemory(const void* data, std::size_t size) {
  Progress(TProgressStage::psStarting, 0);
  const TDecodedImage decoded = DecodeImage(data, size);
  FrameToBitmap(decoded.Frames.front(), true, Image());
  // The cached handle shows the old pixels, so an HICON handed out earlier ends here.
  FHandle.reset();
  KeepData(data, size);
  SetTransparent(true);
  Progress(TProgressStage::psEnding, 100);
  Changed();
}

HICON TIcon::GetHandle() {
  if (!FHandle && !GetEmpty()) {
    // A 32-bit colour bitmap carries the alpha; the mask only has to exist.
    UniqueBitmapHandle mask(::CreateBitmap(GetWidth(), GetHeight(), 1, 1, nullptr));
    // CreateIconIndirect copies both bitmaps, so the mask can be freed on leaving this block.
    ICONINFO info{TRUE, 0, 0, mask.get(), Image().GetHandle()};
    FHandle.reset(::CreateIconIndirect(&info));
    if (!FHandle) throw EGraphicError(L"Cannot make an icon handle");
  }
  return FHandle.get();
}

}  // namespace platform
