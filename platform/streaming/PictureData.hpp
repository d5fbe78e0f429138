#pragma once
// Pictures and graphics as the embedded data of form descriptions: a picture is its graphic's
// class name (a length byte, then the ASCII name) followed by the graphic's file bytes; a
// graphic alone is just its file bytes. Empty pictures and graphics give no bytes.
// Published properties of these kinds: PictureProperty.hpp.
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class TGraphic;
class TPicture;

std::string WritePictureData(const TPicture* Picture);
// EGraphicError for an unknown class name or bytes that class cannot read; Picture is then
// left as it was.
void ReadPictureData(TPicture& Picture, std::string_view Data);

// Another class name that stored pictures may name (a library's own subclass of a picture
// class): data naming it is read into a graphic Make gives. Registering a name again
// replaces it; the built-in names cannot be replaced.
void RegisterPictureClassName(const std::string& Name, std::unique_ptr<TGraphic> (*Make)());
void UnregisterPictureClassName(const std::string& Name);

std::string WriteGraphicData(const TGraphic* Graphic);
void ReadGraphicData(TGraphic& Graphic, std::string_view Data);

}  // namespace platform
