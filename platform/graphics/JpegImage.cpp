/*
 * Decodes JPEG bytes into the base class's bitmap and keeps the source bytes beside it, so a clone
 * carries both.
 */
#include "platform/graphics/JpegImage.hpp"

#include "platform/graphics/ImageDecoder.hpp"

namespace platform {

std::unique_ptr<TGraphic> TJPEGImage::Clone() const {
  auto copy = std::make_unique<TJPEGImage>();
  Image().AssignTo(copy->Image());
  copy->KeepData(*this);
  return copy;
}

void TJPEGImage::LoadFromMemory(const void* data, std::size_t size) {
  Progress(TProgressStage::psStarting, 0);
  const TDecodedImage decoded = DecodeImage(data, size);
  // Decoding has finished by now, so an exception from it leaves the previous bitmap untouched.
  FrameToBitmap(decoded.Frames.front(), false, Image());
  KeepData(data, size);
  Progress(TProgressStage::psEnding, 100);
  Changed();
}

}  // namespace platform
