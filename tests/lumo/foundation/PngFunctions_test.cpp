// Stored pictures that name the library's PNG class load as PNG images and convert as such.
#include "lumo/foundation/PngFunctions.hpp"

#include <gtest/gtest.h>

#include "platform/core/Errors.hpp"
#include "platform/graphics/Bitmap.hpp"
#include "platform/graphics/Picture.hpp"
#include "platform/streaming/PictureData.hpp"
#include "tests/support/TestSupport.hpp"

namespace lumo {
namespace {

TEST(TPNGObject, StoredPicturesNamingItLoadAsPng) {
  const std::string file = platform::ReadFileBytes(testing_support::FixturePath(L"dot-30x30.png"));
  const std::string name = "TPNGObject";
  platform::TPicture picture;
  platform::ReadPictureData(picture, static_cast<char>(name.size()) + name + file);
  auto* png = dynamic_cast<TPNGObject*>(picture.GetGraphic());
  ASSERT_NE(png, nullptr);
  platform::TBitmap bitmap;
  PngToBitmap32(bitmap, png, true);
  EXPECT_EQ(bitmap.GetWidth(), 30);
  EXPECT_EQ(bitmap.GetCanvas().GetPixel(3, 3), 0x000000u);
  // Written back under the framework's PNG class name, with the same file bytes.
  const std::string stored = platform::WritePictureData(&picture);
  EXPECT_EQ(stored, std::string("\x09TPngImage") + file);

  EXPECT_THROW(platform::ReadPictureData(picture, std::string("\x0BTPNGObjectX") + file), platform::EGraphicError);
}

}  // namespace
}  // namespace lumo
