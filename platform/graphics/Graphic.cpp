/*
 * Supplies what the picture classes share: notifications, a fallback for blended drawing, and
 * loading and saving. Files and resources are first read whole into a string, then handed to the
 * derived class's LoadFromMemory, which does the decoding. Saving runs the other way, from Encode
 * through SaveToBytes to the file.
 */
#include "platform/graphics/Graphic.hpp"

#include <optional>

#include "platform/graphics/Bitmap.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Resource.hpp"

namespace platform {

void TGraphic::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  Changed();
}

// Converts the whole graphic to a temporary bitmap on each call; a class that already holds a
// bitmap can override this to avoid the copy, as TGIFImage does.
void TGraphic::DrawTransparent(TCanvas& canvas, const TRect& rect, std::uint8_t opacity) {
  TBitmap bitmap;
  AssignTo(bitmap);
  bitmap.DrawTransparent(canvas, rect, opacity);
}

void TGraphic::Changed() {
  if (OnChange) OnChange(this);
}

void TGraphic::Progress(TProgressStage stage, std::uint8_t percentDone) {
  // RedrawNow is true only for the ending stage; the rectangle and message are always empty.
  if (OnProgress) OnProgress(this, stage, percentDone, stage == TProgressStage::psEnding, TRect{}, L"");
}

void TGraphic::LoadFromFile(const std::wstring& fileName) {
  const std::string bytes = ReadFileBytes(fileName);
  LoadFromMemory(bytes.data(), bytes.size());
}

void TGraphic::LoadFromResourceName(HINSTANCE instance, const std::wstring& name, const wchar_t* type) {
  const std::string bytes = ReadResourceBytes(instance, name, type);
  LoadFromMemory(bytes.data(), bytes.size());
}

std::string TGraphic::SaveToBytes() const { return GetEmpty() ? std::string() : Encode(); }

void TGraphic::SaveToFile(const std::wstring& fileName) const {
  // CREATE_ALWAYS empties an existing file, so saving an empty graphic leaves a file of zero
  // length.
  UniqueFileHandle file(CreateFileW(fileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) throw EInOutError(L"Cannot create file \"" + fileName + L"\"", ERROR_CANNOT_MAKE);
  const std::string bytes = SaveToBytes();
  DWORD written = 0;
  // A write that succeeds but stores fewer bytes than asked also counts as a failure.
  if (!bytes.empty() && (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
                         written != bytes.size()))
    throw EInOutError(L"Cannot write the picture", ERROR_WRITE_FAULT);
}

std::string ReadFileBytes(const std::wstring& fileName) {
  // Sharing for writing lets a file be read while another program has it open for writing.
  UniqueFileHandle file(CreateFileW(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!file || !GetFileSizeEx(file.get(), &size))
    throw EInOutError(L"Cannot open file \"" + fileName + L"\"", ERROR_FILE_NOT_FOUND);
  // Read to the end, not to the size found: a file may still grow while it is read.
  std::string bytes;
  // The size only saves reallocations; the loop below decides how much is read.
  bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  return bytes;
}

std::string ReadResourceBytes(HINSTANCE instance, const std::wstring& name, const wchar_t* type) {
  const std::optional<std::string_view> bytes = FindResourceData(instance, name.c_str(), type);
  if (!bytes) throw EGraphicError(L"Resource " + name + L" not found");
  // Returns an owned copy, independent of the resource's memory.
  return std::string(*bytes);
}

}  // namespace platform
