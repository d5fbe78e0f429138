#pragma once
// Published picture and graphic properties, stored as embedded data (PictureData.hpp) through
// the class builder's binary property:
//
//   PLATFORM_CLASS_INFO(FXIconSelect) {
//     PictureProperty(c, L"SelectPicture", &FXIconSelect::GetSelectPicture, &FXIconSelect::SetSelectPicture);
//     GraphicProperty(c, L"SelectBitmap", &FXIconSelect::GetSelectBitmap, &FXIconSelect::SetSelectBitmap);
//   }
//
// A value read from a description goes into a fresh picture (or graphic) that is handed to
// the setter, so the setter's reaction runs as for any other assignment.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/ClassBuilder.hpp"
#include "platform/streaming/PictureData.hpp"

namespace platform {

// A picture, stored as its graphic's class name and file bytes when it holds a graphic.
template <typename T, typename G, typename S>
TPropInfo& PictureProperty(TClassBuilder<T>& Builder, std::wstring Name, G Getter, S Setter) {
  using P = std::remove_cvref_t<std::remove_pointer_t<std::invoke_result_t<G, T&>>>;
  return Builder.Binary(
      std::move(Name), [Getter](T& o) { return WritePictureData(std::invoke(Getter, o)); },
      [Setter](T& o, std::string_view d) {
        P picture;
        ReadPictureData(picture, d);
        std::invoke(Setter, o, &picture);
      });
}

// A graphic of a fixed class (a bitmap), stored as its file bytes.
template <typename T, typename G, typename S>
TPropInfo& GraphicProperty(TClassBuilder<T>& Builder, std::wstring Name, G Getter, S Setter) {
  using P = std::remove_cvref_t<std::remove_pointer_t<std::invoke_result_t<G, T&>>>;
  return Builder.Binary(
      std::move(Name), [Getter](T& o) { return WriteGraphicData(std::invoke(Getter, o)); },
      [Setter](T& o, std::string_view d) {
        P graphic;
        ReadGraphicData(graphic, d);
        std::invoke(Setter, o, &graphic);
      });
}

}  // namespace platform
