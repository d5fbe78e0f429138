// The image control on a real form, painted and read back: placement by draw mode with the
// inflation value, opacity, an empty picture, the draw cache, GIF animation, and its
// properties in a form description.
#include "lumo/components/CImage.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Errors.hpp"
#include "platform/graphics/GifImage.hpp"
#include "platform/streaming/Streaming.hpp"
#include "platform/ui/Form.hpp"
#include "tests/support/Waits.hpp"
#include "tests/support/TestSupport.hpp"

namespace lumo {
namespace {

using platform::TBitmap;
using platform::TColor;

// red-200x100.png: opaque red. dot-30x30.png: white with a black 4 x 4 square at (2, 2).
// anim.gif: three 8 x 6 frames red, lime, blue, 10, 20 and 30 hundredths of a second.
std::wstring Fixture(const wchar_t* Name) { return testing_support::FixturePath(Name); }

// Blue sits in the high byte and red in the low one. With a pure blue form and a pure red picture,
// the two channels of a pixel tell how much of each is showing.
constexpr TColor kBack = 0xFF0000;  // blue
constexpr TColor kRed = 0x0000FF;

// A form with one image control on it. The control sits at (20, 10) and not at the origin, so
// drawing that mixes up form and control coordinates lands in the wrong place; At adds the offset
// back. The scene never deletes Image itself: the form is passed to it as its constructor argument
// and its parent.
struct Scene {
  platform::TForm Form{nullptr};
  CImage* Image;
  explicit Scene(int W, int H) {
    Form.SetBounds(0, 0, 300, 200);
    Form.SetColor(kBack);
    Image = new CImage(&Form);
    Image->SetBounds(20, 10, W, H);
    Image->SetParent(&Form);
  }
  // The form as painted, in the image's coordinates.
  std::unique_ptr<TBitmap> Painted() {
    // Paints into a bitmap, so the form need not be shown on the screen.
    auto b = std::make_unique<TBitmap>(Form.GetClientWidth(), Form.GetClientHeight());
    Form.PaintTo(b->GetCanvas().GetHandle());
    return b;
  }
  TColor At(TBitmap& B, int X, int Y) { return B.GetCanvas().GetPixel(Image->GetLeft() + X, Image->GetTop() + Y); }
};

TEST(CImage, PlacesThePictureByDrawModeGrownByTheInflationValue) {
  struct Case {
    const char* Name;
    int Inflation;
    TRect Rect;                              // placement, before inflation
    std::vector<std::pair<int, int>> Inside, Outside;
  } cases[] = {
      {"centre fit", 0, {0, 25, 100, 75}, {{50, 27}, {50, 72}, {2, 50}, {97, 50}}, {{50, 22}, {50, 77}, {50, 5}}},
      {"inflated by 5", 5, {0, 25, 100, 75}, {{50, 22}, {50, 77}, {50, 50}}, {{50, 18}, {50, 82}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Scene s(100, 100);
    s.Image->GetPicture()->LoadFromFile(Fixture(L"red-200x100.png"));
    s.Image->SetInflationValue(c.Inflation);
    // The 200 x 100 picture is halved to 100 x 50 and centred, which leaves 25 rows free above and
    // below. The reported placement stays the same with an inflation of 5; only the painting
    // grows, to rows 20 to 80. That is why (50, 22) is outside in the first case and inside in the
    // second.
    EXPECT_EQ(s.Image->PlacementRects(), std::vector<TRect>{c.Rect});
    auto shown = s.Painted();
    for (auto [x, y] : c.Inside) EXPECT_EQ(s.At(*shown, x, y), kRed) << x << "," << y;
    for (auto [x, y] : c.Outside) EXPECT_EQ(s.At(*shown, x, y), kBack) << x << "," << y;
  }
}

TEST(CImage, TileDrawsEightCopiesOfASmallPicture) {
  Scene s(100, 50);
  s.Image->GetPicture()->LoadFromFile(Fixture(L"dot-30x30.png"));
  s.Image->SetDrawMode(TDrawMode::Tile);
  // A width of 100 needs four copies of 30 and a height of 50 needs two, the last ones cut off at
  // the edge.
  ASSERT_EQ(s.Image->PlacementRects().size(), 8u);
  auto shown = s.Painted();
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 4; ++col) {
      // The black square covers 2 to 5 in each copy, so offset (3, 3) hits it and (8, 15) falls on
      // white. Both offsets stay within the control even in the last column and row: 90 + 8 = 98
      // and 30 + 15 = 45.
      EXPECT_EQ(s.At(*shown, 30 * col + 3, 30 * row + 3), 0x000000u) << col << "," << row;
      EXPECT_EQ(s.At(*shown, 30 * col + 8, 30 * row + 15), 0xFFFFFFu) << col << "," << row;
    }
  EXPECT_EQ(s.At(*shown, 101, 10), kBack);  // nothing beyond the bounds
}

TEST(CImage, OpacityBlendsAtHalfStrengthThroughEitherDrawing) {
  for (bool gif : {false, true}) {
    SCOPED_TRACE(gif ? "graphic's own drawing (GIF animation on)" : "GDI+");
    Scene s(100, 100);
    s.Image->GetPicture()->LoadFromFile(Fixture(L"red-200x100.png"));
    s.Image->GetGifSettings()->SetEnable(gif);
    s.Image->SetOpacity(128);
    auto shown = s.Painted();
    const TColor c = s.At(*shown, 50, 50);
    // 128 of 255 is just over half, so red comes to about 128 and the blue behind it keeps about
    // 127. The margin of 3 leaves room for rounding in either way of drawing.
    EXPECT_NEAR(platform::RedOf(c), 128, 3);
    EXPECT_EQ(platform::GreenOf(c), 0);
    EXPECT_NEAR(platform::BlueOf(c), 127, 3);
  }
}

TEST(CImage, AnEmptyPicturePaintsNothingAndIsNotOpaque) {
  Scene s(100, 100);
  auto shown = s.Painted();
  EXPECT_EQ(s.At(*shown, 50, 50), kBack);
  EXPECT_FALSE(s.Image->GetControlStyle().Contains(platform::TControlStyleFlag::csOpaque));
  // With no picture to place, the placement is the whole control.
  EXPECT_EQ(s.Image->PlacementRects(), std::vector<TRect>{TRect(0, 0, 100, 100)});

  // An opaque picture covering the control makes it opaque; one with alpha never does.
  s.Image->SetDrawMode(TDrawMode::Stretch);
  s.Image->GetPicture()->LoadFromFile(Fixture(L"photo.jpg"));
  EXPECT_TRUE(s.Image->GetControlStyle().Contains(platform::TControlStyleFlag::csOpaque));
  s.Image->GetPicture()->LoadFromFile(Fixture(L"red-200x100.png"));
  // Each pixel of this picture is solid red, yet it does not count as opaque: the test expects the
  // flag to go by the kind of picture, not by its pixels.
  EXPECT_FALSE(s.Image->GetControlStyle().Contains(platform::TControlStyleFlag::csOpaque));
  s.Image->GetPicture()->SetGraphic(nullptr);
  EXPECT_FALSE(s.Image->GetControlStyle().Contains(platform::TControlStyleFlag::csOpaque));
}

TEST(CImage, TheDrawCacheIsMadeAfreshEachTimeItIsTurnedOn) {
  Scene s(100, 100);
  s.Image->GetPicture()->LoadFromFile(Fixture(L"red-200x100.png"));
  EXPECT_EQ(s.Image->GetCachedBitmap(), nullptr);
  s.Image->SetDrawCache(true);
  ASSERT_NE(s.Image->GetCachedBitmap(), nullptr);
  EXPECT_EQ(s.Image->GetCachedBitmap()->GetWidth(), 100);
  // Painted for its effect on the cache; the returned bitmap is dropped.
  s.Painted();
  EXPECT_EQ(s.Image->GetCachedBitmap()->GetCanvas().GetPixel(50, 50), kRed);  // the paint went there too

  s.Image->SetDrawCache(false);
  EXPECT_EQ(s.Image->GetCachedBitmap(), nullptr);
  s.Image->SetDrawCache(true);
  ASSERT_NE(s.Image->GetCachedBitmap(), nullptr);
  // The new bitmap is still black at a point the last paint had made red. If the old one were
  // kept, this would read kRed.
  EXPECT_EQ(s.Image->GetCachedBitmap()->GetCanvas().GetPixel(50, 50), 0u);  // fresh, not the old one

  s.Image->SetBounds(20, 10, 60, 40);  // follows the size
  EXPECT_EQ(s.Image->GetCachedBitmap()->GetWidth(), 60);
  // Both getters lead to the same canvas, also after the resize.
  EXPECT_EQ(&s.Image->GetCachedCanvas(), &s.Image->GetCachedBitmap()->GetCanvas());
}

TEST(CImage, CanvasIsThePicturesBitmap) {
  Scene s(40, 30);
  // Asking for the canvas changes the picture: an empty one is given a bitmap as wide as the
  // control. Once a PNG is loaded the graphic is no longer a bitmap, and the same call throws.
  platform::TCanvas& canvas = s.Image->GetCanvas();  // an empty picture becomes a bitmap
  auto* bitmap = dynamic_cast<TBitmap*>(s.Image->GetPicture()->GetGraphic());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(&canvas, &bitmap->GetCanvas());
  EXPECT_EQ(bitmap->GetWidth(), 40);
  s.Image->GetPicture()->LoadFromFile(Fixture(L"red-200x100.png"));
  EXPECT_THROW(s.Image->GetCanvas(), platform::EGraphicError);

  // RotationAngle is kept but changes nothing on the screen; Inflate grows the bounds.
  auto before = s.Painted();
  s.Image->SetRotationAngle(90);
  auto after = s.Painted();
  for (int y = 0; y < 30; y += 3)
    for (int x = 0; x < 40; x += 3) ASSERT_EQ(s.At(*before, x, y), s.At(*after, x, y));
  s.Image->Inflate(1, 2, 3, 4);
  // The bounds were (20, 10, 60, 40). The left edge moves out by 4, the top by 1, the right by 2
  // and the bottom by 3, so the arguments run top, right, bottom, left.
  EXPECT_EQ(s.Image->GetBoundsRect(), TRect(16, 9, 62, 43));
}

TEST(CImage, AnimatesAGifAtItsFrameDelays) {
  Scene s(8, 6);
  s.Image->GetPicture()->LoadFromFile(Fixture(L"anim.gif"));
  auto* gif = dynamic_cast<platform::TGIFImage*>(s.Image->GetPicture()->GetGraphic());
  ASSERT_NE(gif, nullptr);
  s.Form.Show();
  s.Image->GetGifSettings()->SetEnable(true);
  EXPECT_TRUE(gif->GetAnimate());

  // Each frame is shown for at least its delay; the control paints the frame it is on.
  const TColor colours[] = {kRed, 0x00FF00, 0xFF0000};
  // Both lists start with the frame on show when the watch begins and grow together, one entry for
  // each change, so four entries mean three changes.
  std::vector<int> frames{gif->GetFrameIndex()};
  std::vector<ULONGLONG> times{::GetTickCount64()};
  ASSERT_TRUE(testing_support::PumpUntil(
      [&] {
        if (gif->GetFrameIndex() != frames.back()) {
          frames.push_back(gif->GetFrameIndex());
          times.push_back(::GetTickCount64());
          auto shown = s.Painted();
          EXPECT_EQ(s.At(*shown, 4, 3), colours[frames.back()]) << "frame " << frames.back();
        }
        return frames.size() >= 4;
      },
      "three frame changes", 5000));
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 0}));
  const ULONGLONG delays[] = {100, 200, 300};
  // Each gap is compared with the delay of the frame being left, so the first one must last about
  // 100 ms. The 20 ms allow for the coarse steps of GetTickCount64. Only a lower limit is checked,
  // since a busy machine may show a frame for longer.
  for (size_t i = 1; i < times.size(); ++i)
    EXPECT_GE(times[i] - times[i - 1] + 20, delays[frames[i - 1]]) << "frame " << frames[i - 1];

  s.Image->GetGifSettings()->SetEnable(false);
  EXPECT_FALSE(gif->GetAnimate());
}

TEST(CImage, ReadsAndWritesItsPropertiesInAFormDescription) {
  platform::TForm form(nullptr);
  auto* image = new CImage(&form);
  image->SetName(L"Cover");
  image->SetParent(&form);
  image->GetPicture()->LoadFromFile(Fixture(L"dot-30x30.png"));
  image->SetDrawMode(TDrawMode::Tile);
  image->SetOpacity(100);
  image->SetSmooth(false);
  image->SetInflationValue(-2);
  image->GetGifSettings()->SetAnimationSpeed(150);
  const std::wstring text = platform::WriteComponentText(*image);

  platform::TForm other(nullptr);
  auto* read = dynamic_cast<CImage*>(platform::ReadComponentText(text, nullptr, &other));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetDrawMode(), TDrawMode::Tile);
  EXPECT_EQ(read->GetOpacity(), 100);
  EXPECT_FALSE(read->GetSmooth());
  EXPECT_EQ(read->GetInflationValue(), -2);
  EXPECT_EQ(read->GetGifSettings()->GetAnimationSpeed(), 150);
  // The width shows that the picture itself travelled in the text, not just the plain settings.
  EXPECT_EQ(read->GetPicture()->GetWidth(), 30);
  // Writing the copy again must give the same text, which also covers written properties not
  // compared one by one above.
  EXPECT_EQ(platform::WriteComponentText(*read), text);
}

}  // namespace
}  // namespace lumo
