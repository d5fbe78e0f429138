// The picture holder and the decoded picture classes: loading by extension and by signature,
// notifications, GIF frames and their animation, JPEG, icon and BMP files.
#include "tests/support/TestSupport.hpp"
#include "platform/graphics/Picture.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/graphics/Bitmap.hpp"
#include "platform/core/Errors.hpp"
#include "platform/graphics/GifImage.hpp"
#include "platform/graphics/Icon.hpp"
#include "platform/graphics/JpegImage.hpp"
#include "platform/graphics/PngImage.hpp"
#include "platform/ui/Application.hpp"

namespace platform {
namespace {

// Fixtures (made with ImageMagick): anim.gif three 8 x 6 frames red, lime, blue with delays of
// 10, 20, 30 hundredths, endless; photo.jpg 16 x 8 of rgb(200, 30, 40); icon.ico 16 x 16, left
// half red, right half half-transparent blue; solid.bmp 5 x 3 24-bit rgb(10, 20, 30).
// Wine reaches the source tree through drive Z:.
std::wstring Fixture(const char* name) { return testing_support::FixturePath(platform::FromUtf8(name)); }

// 0xAARRGGBB of a pixel of a 32-bit bitmap, or 0xFFRRGGBB of a 24-bit one.
std::uint32_t Pixel(TBitmap& b, int x, int y) {
  const auto* p = static_cast<std::uint8_t*>(b.GetScanLine(y));
  if (b.GetPixelFormat() == TPixelFormat::pf24bit) return 0xFF000000u | (p[x * 3 + 2] << 16) | (p[x * 3 + 1] << 8) | p[x * 3];
  return (std::uint32_t{p[x * 4 + 3]} << 24) | (p[x * 4 + 2] << 16) | (p[x * 4 + 1] << 8) | p[x * 4];
}
bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

struct FileCase {
  const char* file;
  bool (*isClass)(TGraphic*);
  int width, height;
  int x, y;
  std::uint32_t pixel;  // as Pixel() gives it after the plain conversion
  int tolerance;
};

class PictureFile : public testing::TestWithParam<FileCase> {};

TEST_P(PictureFile, LoadsByExtensionAndBySignature) {
  const FileCase c = GetParam();
  TPicture byName;
  int changes = 0;
  byName.OnChange = [&](TObject*) { ++changes; };
  byName.LoadFromFile(Fixture(c.file));
  EXPECT_EQ(changes, 1);
  ASSERT_TRUE(c.isClass(byName.GetGraphic()));
  EXPECT_EQ(byName.GetWidth(), c.width);
  EXPECT_EQ(byName.GetHeight(), c.height);
  TBitmap converted;
  converted.Assign(*byName.GetGraphic());
  EXPECT_PRED3(Near, Pixel(converted, c.x, c.y), c.pixel, c.tolerance);

  std::ifstream file(Fixture(c.file).c_str(), std::ios::binary);
  TPicture bySignature;
  bySignature.LoadFromStream(file);
  EXPECT_TRUE(c.isClass(bySignature.GetGraphic()));
  EXPECT_EQ(bySignature.GetWidth(), c.width);
}

template <typename T>
bool Is(TGraphic* g) {
  return dynamic_cast<T*>(g) != nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PictureFile,
    testing::Values(FileCase{"anim.gif", Is<TGIFImage>, 8, 6, 3, 3, 0xFFFF0000, 0},
                    FileCase{"photo.jpg", Is<TJPEGImage>, 16, 8, 8, 4, 0xFFC81E28, 6},
                    FileCase{"icon.ico", Is<TIcon>, 16, 16, 12, 8, 0x80000080, 2},
                    FileCase{"solid.bmp", Is<TBitmap>, 5, 3, 4, 2, 0xFF0A141E, 0}));

TEST(Picture, CopiesGraphicsAndRefusesUnknownData) {
  TPicture picture;
  picture.LoadFromFile(Fixture("solid.bmp"));
  TPicture copy;
  copy.Assign(picture);
  ASSERT_NE(copy.GetGraphic(), picture.GetGraphic());
  EXPECT_EQ(copy.GetWidth(), 5);

  std::istringstream junk("not a picture");
  EXPECT_THROW(copy.LoadFromStream(junk), EGraphicError);
  EXPECT_EQ(copy.GetWidth(), 5);  // a failed load keeps the picture
  EXPECT_THROW(copy.LoadFromFile(L"Z:/nonexistent/x.png"), EInOutError);

  // The owner may choose the class itself.
  TPicture chooser;
  std::wstring asked;
  chooser.OnFindGraphicClass = [&](TObject*, const std::wstring& context, TGraphicClass& make) {
    asked = context;
    make = [] { return std::make_unique<TBitmap>(); };
  };
  chooser.LoadFromFile(Fixture("photo.jpg"));
  EXPECT_EQ(asked, L"jpg");
  EXPECT_TRUE(Is<TBitmap>(chooser.GetGraphic()));

  // Asking for the bitmap of a non-bitmap picture replaces it with an empty bitmap.
  TPicture png;
  png.LoadFromFile(Fixture("photo.jpg"));
  EXPECT_TRUE(png.GetBitmap().GetEmpty());
  png.SetGraphic(nullptr);
  EXPECT_EQ(png.GetWidth(), 0);
}

TEST(GifImage, AnimatesThroughItsFramesAndStopsWhenLoopingIsOff) {
  TGIFImage gif;
  gif.LoadFromFile(Fixture("anim.gif"));
  ASSERT_EQ(gif.FrameCount(), 3);
  EXPECT_EQ(gif.FrameDelay(0), 100);
  EXPECT_EQ(gif.FrameDelay(2), 300);
  const std::uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  for (int i = 0; i < 3; ++i) {
    gif.SetFrameIndex(i);
    TBitmap frame;
    gif.AssignTo(frame);
    EXPECT_EQ(Pixel(frame, 4, 4), colours[i]) << i;
  }
  gif.SetFrameIndex(0);

  std::vector<int> seen;
  gif.OnChange = [&](TObject*) { seen.push_back(gif.GetFrameIndex()); };
  gif.SetAnimationSpeed(1000);  // ten times as fast as stored
  gif.SetAnimate(true);
  ASSERT_TRUE(testing_support::PumpUntil([&] { return seen.size() >= 4; }, "four frame changes"));
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));  // the file loops without end

  gif.SetAnimate(false);
  gif.SetFrameIndex(0);
  seen.clear();
  gif.SetAnimateLoop(TGIFAnimationLoop::glDisabled);
  gif.SetAnimate(true);
  ASSERT_TRUE(testing_support::PumpUntil([&] { return !gif.GetAnimate(); }, "the end of a single play"));
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));  // played once, ending on the last frame
  EXPECT_EQ(gif.GetFrameIndex(), 2);

  // An error in a frame's change notification stays inside the timer and reaches OnException.
  const auto failOnException = Application->OnException;
  int caught = 0;
  Application->OnException = [&](TObject*, std::exception_ptr) { ++caught; };
  gif.SetFrameIndex(0);
  gif.OnChange = [&](TObject*) {
    gif.SetAnimate(false);
    throw std::runtime_error("frame change failed");
  };
  gif.SetAnimate(true);
  EXPECT_TRUE(testing_support::PumpUntil([&] { return caught > 0; }, "the timer's exception at OnException"));
  Application->OnException = failOnException;
  EXPECT_EQ(caught, 1);
}

TEST(Icon, MakesASystemIconHandle) {
  TIcon icon;
  icon.LoadFromFile(Fixture("icon.ico"));
  ICONINFO info{};
  ASSERT_TRUE(::GetIconInfo(icon.GetHandle(), &info));
  UniqueBitmapHandle color(info.hbmColor), mask(info.hbmMask);
  BITMAP bm{};
  ::GetObjectW(color.get(), sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 16);
  EXPECT_TRUE(icon.GetTransparent());
}

}  // namespace
}  // namespace platform
