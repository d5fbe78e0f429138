#pragma once
// A JPEG picture, decoded by the system into a 24-bit bitmap.
#include "platform/graphics/RasterGraphic.hpp"

namespace platform {

class TJPEGImage : public TRasterGraphic {
 public:
  std::unique_ptr<TGraphic> Clone() const override;
  void LoadFromMemory(const void* Data, std::size_t Size) override;
};

}  // namespace platform
