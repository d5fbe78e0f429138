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

namespace detail {
// A property holding a pointer to an object of the getter's class, stored as the bytes Write
// gives and read by Read into a fresh object of that class, which the setter then receives.
template <typename T, typename G, typename S, typename W, typename R>
TPropInfo& EmbeddedDataProperty(TClassBuilder<T>& Builder, std::wstring Name, G Getter, S Setter, W Write, R Read) {
  using P = std::remove_cvref_t<std::remove_pointer_t<std::invoke_result_t<G, T&>>>;
  return Builder.Binary(
      std::move(Name), [Getter, Write](T& o) { return Write(std::invoke(Getter, o)); },
      [Setter, Read](T& o, std::string_view d) {
        P value;
        Read(value, d);
        std::invoke(Setter, o, &value);
      });
}
}  // namespace detail

// A picture, stored as its graphic's class name and file bytes when it holds a graphic.
template <typename T, typename G, typename S>
TPropInfo& PictureProperty(TClassBuilder<T>& Builder, std::wstring Name, G Getter, S Setter) {
  return detail::EmbeddedDataProperty(Builder, std::move(Name), Getter, Setter, &WritePictureData, &ReadPictureData);
}

// A graphic of a fixed class (a bitmap), stored as its file bytes.
template <typename T, typename G, typename S>
TPropInfo& GraphicProperty(TClassBuilder<T>& Builder, std::wstring Name, G Getter, S Setter) {
  return detail::EmbeddedDataProperty(Builder, std::move(Name), Getter, Setter, &WriteGraphicData, &ReadGraphicData);
}

}  // namespace platform
