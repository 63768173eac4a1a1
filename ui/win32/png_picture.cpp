/*
 * Decodes PNG bytes with the Windows Imaging Component into a 32-bit top-down DIB section, with
 * colours premultiplied by alpha. That is the form AlphaBlend with AC_SRC_ALPHA expects. The
 * bitmap owns the pixel memory that bits_ points into, so pixel reads stay valid as long as the
 * picture lives. Each draw selects the bitmap into a temporary memory DC and blends it onto the
 * target.
 */
#include "ui/win32/png_picture.h"

#include <wincodec.h>

#include <algorithm>

namespace tarnwick::ui::win32 {

BITMAPINFO TopDown32BitInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the rows run from the top.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

std::optional<PngPicture> PngPicture::FromResource(HMODULE module, int resourceId) {
  // Type 10 is RCDATA, the type the pictures are stored under.
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(10));
  if (!found) return std::nullopt;
  HGLOBAL loaded = LoadResource(module, found);
  // The locked pointer needs no freeing; it lasts as long as the module stays loaded.
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return std::nullopt;
  return FromBytes(data, SizeofResource(module, found));
}

std::optional<PngPicture> PngPicture::FromBytes(const void* data, DWORD size) {
  ComPtr<IWICImagingFactory> factory;
  // This creation fails when COM is not initialised on the calling thread.
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(factory.put())))) {
    return std::nullopt;
  }
  ComPtr<IWICStream> stream;
  if (FAILED(factory->CreateStream(stream.put())) ||
      FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)), size))) {
    return std::nullopt;
  }
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
  // Stops at the first failing step; the ComPtrs release whatever was made.
  if (FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnLoad,
                                              decoder.put())) ||
      FAILED(decoder->GetFrame(0, frame.put())) ||
      FAILED(factory->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA,
                                   WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom))) {
    return std::nullopt;
  }
  UINT width = 0;
  UINT height = 0;
  // A picture with no pixels is refused.
  if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0) return std::nullopt;

  // Top-down, as WIC writes the rows.
  BITMAPINFO info = TopDown32BitInfo(static_cast<int>(width), static_cast<int>(height));
  void* bits = nullptr;
  PngPicture picture;
  picture.bitmap_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!picture.bitmap_) return std::nullopt;
  // Four bytes per pixel with no padding: a width of 3 gives 12-byte rows, matching the DIB's
  // rows.
  const UINT stride = width * 4;
  if (FAILED(converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits)))) {
    return std::nullopt;
  }
  // The fields are set only once the pixels are copied; every failure path returns nothing.
  picture.width_ = static_cast<int>(width);
  picture.height_ = static_cast<int>(height);
  picture.bits_ = static_cast<const RGBQUAD*>(bits);
  return picture;
}

RGBQUAD PngPicture::pixel(int x, int y) const {
  // Row y starts y times width pixels in; x must be below the width and y below the height.
  return bits_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x)];
}

void PngPicture::drawScaled(HDC dc, const RECT& box) const { blend(dc, box, width_, height_); }

void PngPicture::drawCut(HDC dc, const RECT& box) const { drawCut(dc, box, width_, height_); }

void PngPicture::drawCut(HDC dc, const RECT& box, int width, int height) const {
  if (width <= 0 || height <= 0) return;
  // The drawn part is cut to the box.
  const int w = std::min<int>(width, box.right - box.left);
  const int h = std::min<int>(height, box.bottom - box.top);
  // The part of the source that the visible part shows.
  blend(dc, RECT{box.left, box.top, box.left + w, box.top + h}, MulDiv(w, width_, width),
        MulDiv(h, height_, height));
}

void PngPicture::blend(HDC dc, const RECT& to, int sourceWidth, int sourceHeight) const {
  OwnedMemoryDc source(CreateCompatibleDC(dc));
  if (!source) return;
  // The selection is undone before the memory DC is deleted.
  GdiSelection picture(source.get(), bitmap_.get());
  // Stretching in AlphaBlend keeps the rows' alpha with their colours, so the frame's
  // transparent inside stays transparent when it is scaled.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, source.get(), 0, 0,
             sourceWidth, sourceHeight, blend);
}

}  // namespace tarnwick::ui::win32
