#pragma once
// Base of the picture classes (bitmap, PNG, JPEG, GIF, icon): a size, a way to draw itself
// scaled into a rectangle of a canvas, loading from a file, a stream, memory or a resource,
// and change and progress notifications for the picture holder and the controls showing it.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <istream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

#include "platform/core/Errors.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Types.hpp"

namespace platform {

class TBitmap;
class TCanvas;

enum class TProgressStage { psStarting, psRunning, psEnding };
using TProgressEvent = std::function<void(TObject* Sender, TProgressStage Stage, std::uint8_t PercentDone,
                                          bool RedrawNow, const TRect& R, const std::wstring& Msg)>;

class TGraphic : public TObject {
 public:
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  bool GetEmpty() const { return GetWidth() <= 0 || GetHeight() <= 0; }
  // Whether the graphic leaves parts of its rectangle unpainted (alpha or a transparent colour).
  bool GetTransparent() const { return FTransparent; }
  virtual void SetTransparent(bool value);

  // Draws the whole graphic scaled into Rect.
  virtual void Draw(TCanvas& Canvas, const TRect& Rect) = 0;
  // Draws blended with a constant Opacity (255 opaque) over what the canvas holds; the
  // graphic's own alpha still applies.
  virtual void DrawTransparent(TCanvas& Canvas, const TRect& Rect, std::uint8_t Opacity);
  // The plain conversion: makes Bitmap a copy of the graphic's pixels, 32 bits with
  // premultiplied alpha when the graphic has alpha, 24 bits otherwise.
  virtual void AssignTo(TBitmap& Bitmap) const = 0;
  virtual std::unique_ptr<TGraphic> Clone() const = 0;

  void LoadFromFile(const std::wstring& FileName);
  void LoadFromStream(std::istream& Stream);  // inline below
  void LoadFromResourceName(HINSTANCE Instance, const std::wstring& Name, const wchar_t* Type = RT_RCDATA);
  // Decodes an encoded image; raises EGraphicError when the data is not one this class reads.
  virtual void LoadFromMemory(const void* Data, std::size_t Size) = 0;
  // Writes the graphic in its own file format: the bytes it was loaded from, so that a
  // stored picture is the file it came from. Nothing for an empty graphic.
  void SaveToStream(std::ostream& Stream) const;  // inline below
  void SaveToFile(const std::wstring& FileName) const;
  std::string SaveToBytes() const;

  TNotifyEvent OnChange;
  TProgressEvent OnProgress;

 protected:
  void Changed();
  void Progress(TProgressStage Stage, std::uint8_t PercentDone);
  // The encoded form SaveToBytes gives; the default is the kept bytes.
  virtual std::string Encode() const { return FData; }
  // Keeps the bytes a decoded graphic came from (call after a successful decode).
  void KeepData(const void* Data, std::size_t Size) { FData.assign(static_cast<const char*>(Data), Size); }
  void KeepData(const TGraphic& Source) { FData = Source.FData; }

 private:
  bool FTransparent = false;
  std::string FData;
};

// Reads a whole file, stream or resource into memory (the decoders read from memory).
std::string ReadFileBytes(const std::wstring& FileName);
std::string ReadResourceBytes(HINSTANCE Instance, const std::wstring& Name, const wchar_t* Type);
// The standard-stream functions are inline: only a program that calls them carries iostreams.
inline std::string ReadStreamBytes(std::istream& Stream) {
  return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
}

inline void TGraphic::LoadFromStream(std::istream& Stream) {
  const std::string bytes = ReadStreamBytes(Stream);
  LoadFromMemory(bytes.data(), bytes.size());
}

inline void TGraphic::SaveToStream(std::ostream& Stream) const {
  const std::string bytes = SaveToBytes();
  Stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!Stream) throw EInOutError(L"Cannot write the picture", ERROR_WRITE_FAULT);
}

}  // namespace platform
