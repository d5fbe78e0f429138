/*
 * Packs a picture into bytes that begin with its graphic's class name, and unpacks them again.
 * Writing takes the first entry of kKinds whose Is test fits. Reading looks the name up there and
 * then in the map that RegisterPictureClassName fills, makes an empty graphic and loads the
 * remaining bytes into it. The names in the map serve reading alone.
 */
#include "platform/streaming/PictureData.hpp"

#include <map>
#include <memory>

#include "platform/graphics/Bitmap.hpp"
#include "platform/core/Errors.hpp"
#include "platform/graphics/GifImage.hpp"
#include "platform/graphics/Icon.hpp"
#include "platform/graphics/JpegImage.hpp"
#include "platform/graphics/Picture.hpp"
#include "platform/graphics/PngImage.hpp"

namespace platform {

namespace {

struct TGraphicKind {
  const char* Name;
  bool (*Is)(const TGraphic&);
  std::unique_ptr<TGraphic> (*Make)();
};

// dynamic_cast also accepts subclasses of G, so a graphic of a derived class is stored under the
// built-in name of its base.
template <typename G>
constexpr TGraphicKind Kind(const char* name) {
  return {name, [](const TGraphic& g) { return dynamic_cast<const G*>(&g) != nullptr; },
          []() -> std::unique_ptr<TGraphic> { return std::make_unique<G>(); }};
}

// The names the classes are stored under, as the framework's class names.
constexpr TGraphicKind kKinds[] = {Kind<TPngImage>("TPngImage"), Kind<TBitmap>("TBitmap"), Kind<TJPEGImage>("TJPEGImage"),
                                   Kind<TGIFImage>("TGIFImage"), Kind<TIcon>("TIcon")};

using TMake = std::unique_ptr<TGraphic> (*)();

// Made on first use, so registering works even from the initialiser of a static object elsewhere.
std::map<std::string, TMake>& ExtraNames() {
  static std::map<std::string, TMake> names;
  return names;
}

}  // namespace

void RegisterPictureClassName(const std::string& Name, TMake Make) { ExtraNames()[Name] = Make; }

void UnregisterPictureClassName(const std::string& Name) { ExtraNames().erase(Name); }

std::string WriteGraphicData(const TGraphic* graphic) { return graphic ? graphic->SaveToBytes() : std::string(); }

void ReadGraphicData(TGraphic& graphic, std::string_view data) { graphic.LoadFromMemory(data.data(), data.size()); }

std::string WritePictureData(const TPicture* picture) {
  const TGraphic* graphic = picture ? picture->GetGraphic() : nullptr;
  const std::string bytes = WriteGraphicData(graphic);
  if (bytes.empty()) return {};
  for (const TGraphicKind& k : kKinds)
    if (k.Is(*graphic)) {
      const std::string name = k.Name;
      return static_cast<char>(name.size()) + name + bytes;
    }
  throw EGraphicError(L"This picture class cannot be stored");
}

void ReadPictureData(TPicture& picture, std::string_view data) {
  const std::size_t length = data.empty() ? 0 : static_cast<unsigned char>(data[0]);
  // With a length byte of 7 the data must have at least 8 bytes, and the file bytes start at index
  // 8. Empty data counts as length 0 and fails as well.
  if (length == 0 || data.size() < 1 + length) throw EGraphicError(L"The picture data has no class name");
  const std::string_view name = data.substr(1, length);
  TMake make = nullptr;
  for (const TGraphicKind& k : kKinds)
    if (name == k.Name) make = k.Make;
  if (!make) {
    const auto extra = ExtraNames().find(std::string(name));
    if (extra != ExtraNames().end()) make = extra->second;
  }
  if (!make) throw EGraphicError(L"Unknown picture class " + FromUtf8(std::string(name)));
  std::unique_ptr<TGraphic> graphic = make();
  ReadGraphicData(*graphic, data.substr(1 + length));
  // Handed over only once loading has worked; if that throws, the unique_ptr frees the new
  // graphic.
  picture.SetGraphic(std::move(graphic));
}

}  // namespace platform
