// Pictures and bitmaps as embedded data of form descriptions, in the text and the binary form.
#include "tests/support/TestSupport.hpp"
#include "platform/streaming/PictureData.hpp"
#include "platform/streaming/PictureProperty.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/graphics/Bitmap.hpp"
#include "platform/core/ClassBuilder.hpp"
#include "platform/graphics/Picture.hpp"
#include "platform/graphics/PngImage.hpp"
#include "platform/streaming/Streaming.hpp"

namespace platform {
namespace {

std::wstring Fixture(const char* name) { return testing_support::FixturePath(platform::FromUtf8(name)); }

// A component that publishes one picture and one bitmap, so that both kinds of embedded data pass
// through the ordinary component reader and writer.
class TPictureHolder : public TComponent {
  PLATFORM_CLASS(TPictureHolder, TComponent)

 public:
  explicit TPictureHolder(TComponent* AOwner) : TComponent(AOwner) {}
  TPicture* GetPicture() { return &FPicture; }
  // Copies the content into the holder's own picture, so the caller keeps Value, which must not be
  // null.
  void SetPicture(const TPicture* Value) {
    FPicture.Assign(*Value);
    ++Sets;
  }
  TBitmap* GetBitmap() { return &FBitmap; }
  void SetBitmap(const TBitmap* Value) { FBitmap.Assign(*Value); }
  // Counts the calls of the picture's setter, which shows whether a read went through it and how
  // often.
  int Sets = 0;

 private:
  TPicture FPicture;
  TBitmap FBitmap;
};

PLATFORM_CLASS_INFO(TPictureHolder) {
  PictureProperty(c, L"Picture", &TPictureHolder::GetPicture, &TPictureHolder::SetPicture);
  GraphicProperty(c, L"Bitmap", &TPictureHolder::GetBitmap, &TPictureHolder::SetBitmap);
}

// The pixel bytes a graphic draws with, as one comparable string.
std::string Pixels(const TGraphic& g) {
  // Copying into a bitmap first lets graphics of different classes be compared. Each row
  // contributes only its pixels, not any padding behind them: 5 pixels of 24 bits give 15 bytes.
  TBitmap b;
  g.AssignTo(b);
  std::string out;
  for (int y = 0; y < b.GetHeight(); ++y)
    out.append(static_cast<const char*>(b.GetScanLine(y)), static_cast<std::size_t>(b.GetWidth()) * b.BitsPerPixel() / 8);
  // The alpha format is part of the result, so equal bytes that are to be drawn differently do not
  // compare equal.
  return out + char(b.GetAlphaFormat());
}

// A bitmap built in memory, with distinct pixels and (in 32 bits) distinct alpha values.
void Paint(TBitmap& b, TPixelFormat format, TAlphaFormat alpha) {
  b.SetPixelFormat(format);
  b.SetAlphaFormat(alpha);
  b.SetSize(5, 3);
  // Read after the format is set, since the format decides it: 3 bytes for 24 bits, 4 for 32.
  const int step = b.BitsPerPixel() / 8;
  for (int y = 0; y < 3; ++y) {
    auto* row = static_cast<std::uint8_t*>(b.GetScanLine(y));
    // The largest value is 40*2 + 7*19 + 1 = 214, so nothing wraps. No two bytes are equal either,
    // because neither 40 nor 80 is a multiple of 7; a swapped row or channel therefore shows.
    for (int x = 0; x < 5 * step; ++x) row[x] = static_cast<std::uint8_t>(40 * y + 7 * x + 1);
  }
}

// Writes the source in the chosen form and reads it into a fresh holder, so whatever the copy
// contains came from the written data.
std::unique_ptr<TPictureHolder> RoundTrip(TPictureHolder& source, bool binary) {
  auto copy = std::make_unique<TPictureHolder>(nullptr);
  if (binary) {
    TMemoryStream s;
    WriteComponent(s, source);
    // Writing leaves the position behind the record; the reader has to start at its beginning.
    s.SetPosition(0);
    ReadComponent(s, copy.get());
  } else {
    ReadComponentText(WriteComponentText(source), copy.get());
  }
  return copy;
}

TEST(PictureData, PngAndBitmapsComeBackWithTheirBytesAndPixels) {
  struct Case {
    TPixelFormat Format;
    TAlphaFormat Alpha;
    bool Binary;
  } cases[] = {{TPixelFormat::pf24bit, TAlphaFormat::afIgnored, false}, {TPixelFormat::pf24bit, TAlphaFormat::afIgnored, true},
               {TPixelFormat::pf32bit, TAlphaFormat::afDefined, false}, {TPixelFormat::pf32bit, TAlphaFormat::afDefined, true},
               {TPixelFormat::pf32bit, TAlphaFormat::afIgnored, true}};
  const std::string png = ReadFileBytes(Fixture("translucent-palette.png"));
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "bits " << int(k.Format) << " alpha " << int(k.Alpha) << " binary " << k.Binary);
    TPictureHolder source(nullptr);
    source.GetPicture()->LoadFromFile(Fixture("translucent-palette.png"));
    Paint(*source.GetBitmap(), k.Format, k.Alpha);
    auto copy = RoundTrip(source, k.Binary);
    // The cast gives null unless the data restored the class of the graphic as well as its bytes.
    auto* read = dynamic_cast<TPngImage*>(copy->GetPicture()->GetGraphic());
    ASSERT_NE(read, nullptr);
    // Equality with the file itself shows that the PNG is carried as it was and not encoded again;
    // the palette colour type below would reveal the same.
    EXPECT_EQ(read->SaveToBytes(), png);
    EXPECT_EQ(read->GetColorType(), COLOR_PALETTE);
    EXPECT_EQ(Pixels(*read), Pixels(*source.GetPicture()->GetGraphic()));
    EXPECT_EQ(Pixels(*copy->GetBitmap()), Pixels(*source.GetBitmap()));
    EXPECT_EQ(copy->GetBitmap()->SaveToBytes(), source.GetBitmap()->SaveToBytes());
    // One read calls the setter once. Loading the source's picture does not count, as that goes
    // through the getter and on another holder.
    EXPECT_EQ(copy->Sets, 1);
  }
}

TEST(PictureData, EveryPictureClassKeepsTheFileItWasLoadedFrom) {
  for (const char* name : {"translucent.png", "photo.jpg", "anim.gif", "icon.ico"}) {
    SCOPED_TRACE(name);
    TPicture picture;
    picture.LoadFromFile(Fixture(name));
    TPicture read;
    // Works on the pictures directly, with no component or description around them.
    ReadPictureData(read, WritePictureData(&picture));
    ASSERT_NE(read.GetGraphic(), nullptr);
    // typeid of the dereferenced graphics compares their actual classes, not the common base.
    EXPECT_EQ(typeid(*read.GetGraphic()), typeid(*picture.GetGraphic()));
    EXPECT_EQ(read.GetGraphic()->SaveToBytes(), ReadFileBytes(Fixture(name)));
    EXPECT_EQ(Pixels(*read.GetGraphic()), Pixels(*picture.GetGraphic()));
  }
  // A bitmap file of another layout is decoded by the system and written as its pixels.
  TBitmap loaded;
  loaded.LoadFromFile(Fixture("solid.bmp"));
  TBitmap again;
  ReadGraphicData(again, WriteGraphicData(&loaded));
  // Only pixels are compared here, since the written bytes need not equal the file's.
  EXPECT_EQ(Pixels(again), Pixels(loaded));
}

TEST(PictureData, EmptyPicturesAndBitmapsWriteNothing) {
  TPictureHolder holder(nullptr);
  EXPECT_EQ(WriteComponentText(holder), L"object TPictureHolder\r\nend\r\n");
  // A graphic object without an image, and below a bitmap with a width but no rows, count as empty
  // just like untouched ones.
  holder.GetPicture()->SetGraphic(std::make_unique<TPngImage>());
  holder.GetBitmap()->SetSize(4, 0);
  EXPECT_EQ(WriteComponentText(holder), L"object TPictureHolder\r\nend\r\n");
}

TEST(PictureData, DataThatIsNoPictureIsAReadErrorOnItsLine) {
  // The data begins with the length of a class name and then the name, so a length of 9 with fewer
  // bytes behind it is cut short, and a length of 0 names no class.
  const struct {
    const wchar_t* Value;
    const wchar_t* Says;
  } cases[] = {
      {L"{0954506E67496D61676500112233}", L"PNG"},        // TPngImage followed by no PNG
      {L"{05544A756E6B89504E47}", L"TJunk"},              // a class that holds no picture
      {L"{0954506E67}", L"class name"},                   // the name is cut short
      {L"{00}", L"class name"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Value);
    TPictureHolder holder(nullptr);
    // Loaded beforehand so that the check after the failed read has something to lose.
    holder.GetPicture()->LoadFromFile(Fixture("translucent.png"));
    const std::wstring text = std::wstring(L"object Holder: TPictureHolder\r\n  Tag = 1\r\n  Picture = ") + k.Value + L"\r\nend\r\n";
    try {
      ReadComponentText(text, &holder);
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Line, 3);
      EXPECT_NE(e.Message().find(k.Says), std::wstring::npos) << ToUtf8(e.Message());
    }
    EXPECT_EQ(holder.GetPicture()->GetWidth(), 4) << "a failed read keeps the picture";
  }
  TPictureHolder holder(nullptr);
  // The bitmap property has no class name in front of its data; here the bytes stop long before a
  // complete bitmap.
  EXPECT_THROW(ReadComponentText(L"object TPictureHolder\r\n  Bitmap = {424D0000}\r\nend\r\n", &holder), EReadError);
}

}  // namespace
}  // namespace platform
