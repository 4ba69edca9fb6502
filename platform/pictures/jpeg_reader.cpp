#include "platform/pictures/jpeg_reader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>

// libjpeg reports an error through the error manager's exit, which jumps
// back here to the frame that called setjmp (ReadHeader, ReadRows), past
// libjpeg's own frames and the progress monitor: those frames hold plain
// data only, and the object and the rows are owned by ReadJpeg above them.

namespace {

struct TJpegErrors {
  jpeg_error_mgr mgr;  // first, so that libjpeg's pointer to it is one to the whole
  std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<TJpegErrors*>(info->err)->jump, 1); }

// Warnings (damaged data that libjpeg reads on) are not printed.
void OnMessage(j_common_ptr, int) {}

struct TJpegProgress {
  jpeg_progress_mgr mgr;  // first, as for the errors
  TReadWork* work;
};

// Called as libjpeg takes in each stretch of rows and each new scan: a
// scan past the bound ends the reading.
void OnProgress(j_common_ptr info) {
  const int scans = reinterpret_cast<j_decompress_ptr>(info)->input_scan_number;
  TReadWork& work = *reinterpret_cast<TJpegProgress*>(info->progress)->work;
  work.scans = std::max(work.scans, scans);
  if (scans > kMaxJpegScans) OnError(info);
}

// Makes the object and reads the header; false on an error or a picture
// of more pixels than the bound.
bool ReadHeader(jpeg_decompress_struct* info, TJpegErrors* errors, const uint8_t* data, size_t size,
                int64_t max_pixels) {
  if (setjmp(errors->jump)) return false;
  jpeg_create_decompress(info);
  jpeg_mem_src(info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return false;
  if (static_cast<uint64_t>(info->image_width) * info->image_height > static_cast<uint64_t>(max_pixels)) return false;
  const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
  info->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_calc_output_dimensions(info);
  return info->output_components == 4;
}

// Decodes the picture into its rows, four bytes a pixel; false on an error.
bool ReadRows(jpeg_decompress_struct* info, TJpegErrors* errors, TPictureRows* out) {
  if (setjmp(errors->jump)) return false;
  jpeg_start_decompress(info);
  while (info->output_scanline < info->output_height) {
    JSAMPROW row = out->Row(info->output_scanline);
    if (jpeg_read_scanlines(info, &row, 1) != 1) return false;
  }
  return true;
}

// Inverted CMYK (as every writer of CMYK JPEG files stores it) to RGBA.
void CmykToRgba(TPictureRows& out) {
  for (size_t i = 0; i + 4 <= out.pixels.size(); i += 4) {
    uint8_t* p = &out.pixels[i];
    const int k = p[3];
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(k * p[c] / 255);
    p[3] = 255;
  }
}

// Frees what libjpeg holds, however the reading ended.
struct TDecompressOwner {
  jpeg_decompress_struct* info;
  ~TDecompressOwner() { jpeg_destroy_decompress(info); }
};

}  // namespace

bool ReadJpeg(const uint8_t* data, size_t size, TPictureRows& out, int64_t max_pixels, TReadWork* work) {
  if (!data || size == 0) return false;
  TReadWork unwatched;
  TJpegErrors errors{};
  TJpegProgress progress{{OnProgress, 0, 0, 0, 0}, work ? work : &unwatched};
  jpeg_decompress_struct info{};
  info.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = OnError;
  errors.mgr.emit_message = OnMessage;
  TDecompressOwner owner{&info};
  if (!ReadHeader(&info, &errors, data, size, max_pixels)) return false;
  info.progress = &progress.mgr;
  out.width = info.output_width;
  out.height = info.output_height;
  out.palette.clear();
  out.alpha = false;
  try {
    out.pixels.assign(out.RowBytes() * out.height, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!ReadRows(&info, &errors, &out)) return false;
  if (info.out_color_space == JCS_CMYK) CmykToRgba(out);
  return true;
}
