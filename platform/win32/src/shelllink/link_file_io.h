// Reading and writing whole .lnk files through the layer's file functions, so that
// read-only files, sharing and inherited rights apply as to any file.
#pragma once

#include <string>

#include "shelllink/byte_stream.h"
#include "win32/com.h"

namespace winlayer {

HRESULT ReadWholeFile(const std::wstring& path, Bytes& bytes);
HRESULT WriteWholeFile(const std::wstring& path, const Bytes& bytes);

}  // namespace winlayer
