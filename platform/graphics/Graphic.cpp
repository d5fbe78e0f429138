#include "platform/graphics/Graphic.hpp"

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "platform/graphics/Bitmap.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Resource.hpp"

namespace platform {

void TGraphic::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  Changed();
}

void TGraphic::DrawTransparent(TCanvas& canvas, const TRect& rect, std::uint8_t opacity) {
  TBitmap bitmap;
  AssignTo(bitmap);
  bitmap.DrawTransparent(canvas, rect, opacity);
}

void TGraphic::Changed() {
  if (OnChange) OnChange(this);
}

void TGraphic::Progress(TProgressStage stage, std::uint8_t percentDone) {
  if (OnProgress) OnProgress(this, stage, percentDone, stage == TProgressStage::psEnding, TRect{}, L"");
}

void TGraphic::LoadFromFile(const std::wstring& fileName) {
  const std::string bytes = ReadFileBytes(fileName);
  LoadFromMemory(bytes.data(), bytes.size());
}

void TGraphic::LoadFromStream(std::istream& stream) {
  const std::string bytes = ReadStreamBytes(stream);
  LoadFromMemory(bytes.data(), bytes.size());
}

void TGraphic::LoadFromResourceName(HINSTANCE instance, const std::wstring& name, const wchar_t* type) {
  const std::string bytes = ReadResourceBytes(instance, name, type);
  LoadFromMemory(bytes.data(), bytes.size());
}

std::string TGraphic::SaveToBytes() const { return GetEmpty() ? std::string() : Encode(); }

void TGraphic::SaveToStream(std::ostream& stream) const {
  const std::string bytes = SaveToBytes();
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!stream) throw EInOutError(L"Cannot write the picture", ERROR_WRITE_FAULT);
}

void TGraphic::SaveToFile(const std::wstring& fileName) const {
  std::ofstream file(fileName.c_str(), std::ios::binary);
  if (!file) throw EInOutError(L"Cannot create file \"" + fileName + L"\"", ERROR_CANNOT_MAKE);
  SaveToStream(file);
}

std::string ReadFileBytes(const std::wstring& fileName) {
  // The wide-path constructor is MinGW's extension for paths beyond the ANSI code page.
  std::ifstream file(fileName.c_str(), std::ios::binary);
  if (!file) throw EInOutError(L"Cannot open file \"" + fileName + L"\"", ERROR_FILE_NOT_FOUND);
  return ReadStreamBytes(file);
}

std::string ReadStreamBytes(std::istream& stream) {
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  return std::move(bytes).str();
}

std::string ReadResourceBytes(HINSTANCE instance, const std::wstring& name, const wchar_t* type) {
  const std::optional<std::string_view> bytes = FindResourceData(instance, name.c_str(), type);
  if (!bytes) throw EGraphicError(L"Resource " + name + L" not found");
  return std::string(*bytes);
}

}  // namespace platform
