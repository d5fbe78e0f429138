#pragma once
// Reading and writing binary PPM (P6) images as rows of blue-green-red triples, the layout
// of the framework's 24-bit bitmaps. Shared by the blur benchmark and its native baseline.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct BgrImage {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Pixels;  // Width * Height * 3, rows top first
};

inline bool ReadPpm(const char* Path, BgrImage& Img) {
  FILE* f = std::fopen(Path, "rb");
  if (!f) return false;
  int maxval = 0;
  const bool ok = std::fscanf(f, "P6 %d %d %d", &Img.Width, &Img.Height, &maxval) == 3 && maxval == 255 &&
                  std::fgetc(f) != EOF;
  if (ok) {
    Img.Pixels.resize(static_cast<size_t>(Img.Width) * Img.Height * 3);
    const size_t n = std::fread(Img.Pixels.data(), 1, Img.Pixels.size(), f);
    for (size_t i = 0; i + 2 < n; i += 3) std::swap(Img.Pixels[i], Img.Pixels[i + 2]);
    std::fclose(f);
    return n == Img.Pixels.size();
  }
  std::fclose(f);
  return false;
}

inline bool WritePpm(const char* Path, const BgrImage& Img) {
  FILE* f = std::fopen(Path, "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", Img.Width, Img.Height);
  std::vector<std::uint8_t> rgb = Img.Pixels;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) std::swap(rgb[i], rgb[i + 2]);
  const bool ok = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
  std::fclose(f);
  return ok;
}
