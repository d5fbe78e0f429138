#pragma once
// An icon picture (the first image of an .ico file), decoded by the system, with alpha. The
// system icon handle is made on demand for windows that show it.
#include "platform/graphics/RasterGraphic.hpp"

namespace platform {

inline void DestroyIconHandle(HICON h) { ::DestroyIcon(h); }
using UniqueIcon = UniqueHandle<HICON, DestroyIconHandle>;

class TIcon : public TRasterGraphic {
 public:
  HICON GetHandle();
  std::unique_ptr<TGraphic> Clone() const override;
  void LoadFromMemory(const void* Data, std::size_t Size) override;

 private:
  UniqueIcon FHandle;
};

}  // namespace platform
