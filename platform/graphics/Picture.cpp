/*
 * Turns a file, resource or memory block into a graphic and holds it. LoadFromFile names the kind
 * by extension and LoadFromMemory by the leading bytes; both go through Load, which finds a class,
 * loads a new graphic and passes it to Attach. Attach is where FGraphic is replaced: it ties the
 * graphic's events to the picture's own and reports the change.
 */
#include "platform/graphics/Picture.hpp"

#include <algorithm>
#include <cstring>
#include <cwctype>

#include "platform/graphics/Bitmap.hpp"
#include "platform/core/Errors.hpp"
#include "platform/graphics/GifImage.hpp"
#include "platform/graphics/Icon.hpp"
#include "platform/graphics/JpegImage.hpp"
#include "platform/graphics/PngImage.hpp"

namespace platform {

TGraphicClass GraphicClassFor(const std::wstring& ext) {
  if (ext == L"png") return [] { return std::make_unique<TPngImage>(); };
  if (ext == L"bmp") return [] { return std::make_unique<TBitmap>(); };
  if (ext == L"jpg" || ext == L"jpeg" || ext == L"jpe") return [] { return std::make_unique<TJPEGImage>(); };
  if (ext == L"gif") return [] { return std::make_unique<TGIFImage>(); };
  if (ext == L"ico") return [] { return std::make_unique<TIcon>(); };
  return {};
}

std::wstring SniffGraphicKind(const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  // The length is checked before memcmp, so short or empty data matches nothing and is not read
  // past its end.
  auto starts = [&](const char* sig, std::size_t n) { return size >= n && std::memcmp(p, sig, n) == 0; };
  if (starts("\x89PNG\r\n\x1a\n", 8)) return L"png";
  if (starts("BM", 2)) return L"bmp";
  if (starts("\xFF\xD8\xFF", 3)) return L"jpg";
  if (starts("GIF87a", 6) || starts("GIF89a", 6)) return L"gif";
  // This signature contains zero bytes, so its length has to be given and cannot be measured as a
  // C string.
  if (starts("\0\0\1\0", 4)) return L"ico";
  return {};
}

TPicture::~TPicture() = default;

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

// The handlers capture this, so the graphic must not outlive the picture with them still set. A
// null graphic clears the picture and is still reported as a change.
void TPicture::Attach(std::unique_ptr<TGraphic> graphic) {
  FGraphic = std::move(graphic);
  if (FGraphic) {
    FGraphic->OnChange = [this](TObject*) { Changed(); };
    FGraphic->OnProgress = [this](TObject*, TProgressStage stage, std::uint8_t percent, bool redraw, const TRect& r,
                                  const std::wstring& msg) {
      if (OnProgress) OnProgress(this, stage, percent, redraw, r, msg);
    };
  }
  Changed();
}

// The clone is made before the old graphic is destroyed, so passing the picture's own graphic
// works.
void TPicture::SetGraphic(const TGraphic* value) { Attach(value ? value->Clone() : nullptr); }

void TPicture::SetGraphic(std::unique_ptr<TGraphic> value) { Attach(std::move(value)); }

TBitmap& TPicture::GetBitmap() {
  if (auto* bitmap = dynamic_cast<TBitmap*>(FGraphic.get())) return *bitmap;
  // A graphic of another class is discarded here, not converted, and its pixels are lost.
  Attach(std::make_unique<TBitmap>());
  return static_cast<TBitmap&>(*FGraphic);
}

void TPicture::Load(const std::wstring& context, const void* data, std::size_t size) {
  TGraphicClass make;
  // The handler is asked first and may supply a class even for an empty or unknown context; the
  // exception comes when neither source has one.
  if (OnFindGraphicClass) OnFindGraphicClass(this, context, make);
  if (!make) make = GraphicClassFor(context);
  if (!make) throw EGraphicError(L"Unknown picture file extension (." + context + L")");
  std::unique_ptr<TGraphic> graphic = make();
  // Attach runs after the load, so progress has to be connected here to be seen during it.
  // OnChange is left alone: the picture reports its change once, from Attach.
  graphic->OnProgress = [this](TObject*, TProgressStage stage, std::uint8_t percent, bool redraw, const TRect& r,
                               const std::wstring& msg) {
    if (OnProgress) OnProgress(this, stage, percent, redraw, r, msg);
  };
  // Loaded before it replaces the current graphic, so a failed load keeps the old picture.
  graphic->LoadFromMemory(data, size);
  Attach(std::move(graphic));
}

void TPicture::LoadFromFile(const std::wstring& fileName) {
  const std::size_t dot = fileName.find_last_of(L'.');
  const std::size_t slash = fileName.find_last_of(L"\\/");
  // A dot before the last slash belongs to a folder. In "a.b\pic" the dot is at 1 and the slash at
  // 3, so the extension is empty; "a.b\pic.PNG" gives "PNG", lowered on the next line.
  std::wstring ext = dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash) ? L"" : fileName.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  const std::string bytes = ReadFileBytes(fileName);
  Load(ext, bytes.data(), bytes.size());
}

void TPicture::LoadFromMemory(const void* data, std::size_t size) { Load(SniffGraphicKind(data, size), data, size); }

void TPicture::LoadFromResourceName(HINSTANCE instance, const std::wstring& name, const wchar_t* type) {
  const std::string bytes = ReadResourceBytes(instance, name, type);
  LoadFromMemory(bytes.data(), bytes.size());
}

}  // namespace platform
