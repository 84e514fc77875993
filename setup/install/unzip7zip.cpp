#include "install/unzip7zip.h"

#include <string>

#include "install/entry_folders.h"
#include "install/entry_name.h"
#include "install/folder_stream.h"
#include "lzma/sdk.h"
#include "support/held_folder.h"
#include "support/log.h"
#include "support/scoped_handle.h"

namespace {
// Set when an archive is opened; the install manager's progress callback reads it.
UINT g_nUnzipTotal = 0;

const size_t kLookAheadBufferSize = 1 << 18;
// The most bytes handed to one WriteFile call.
const size_t kWriteSize = 1 << 20;
// A failure to write an output file.
const SRes kWriteFailure = SZ_ERROR_FAIL;

// Allocate with malloc (null for a size of 0), free with free: the SDK's own pair.

// Memory for the decoded block (276 MiB for the larger block of the shipped payload): one
// reservation the size of the largest block, of which each block commits what it needs.
// Pages a smaller block used are taken over by the next one instead of being handed back
// and zeroed anew; the reservation is released with the archive.
struct BlockMemory {
  ISzAlloc vt{Alloc, Free};
  LPVOID base = nullptr;
  size_t reserved = 0;

  BlockMemory() = default;
  BlockMemory(const BlockMemory&) = delete;
  BlockMemory& operator=(const BlockMemory&) = delete;
  ~BlockMemory() {
    if (base != nullptr) VirtualFree(base, 0, MEM_RELEASE);
  }

  static void* Alloc(ISzAllocPtr p, size_t size) {
    const BlockMemory* self = reinterpret_cast<const BlockMemory*>(p);
    if (size == 0 || size > self->reserved) return nullptr;
    return VirtualAlloc(self->base, size, MEM_COMMIT, PAGE_READWRITE);
  }
  static void Free(ISzAllocPtr, void*) {}

  bool Reserve(size_t size) {
    reserved = size;
    base = size == 0 ? nullptr : VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS);
    return size == 0 || base != nullptr;
  }
};

// The archive read through a file handle its caller holds.
struct HandleInStream {
  ISeekInStream vt{Read, Seek};
  HANDLE handle = INVALID_HANDLE_VALUE;

  static SRes Read(ISeekInStreamPtr p, void* buffer, size_t* size) {
    const HandleInStream* self = reinterpret_cast<const HandleInStream*>(p);
    const DWORD wanted = *size < (1u << 30) ? static_cast<DWORD>(*size) : (1u << 30);
    DWORD read = 0;
    const BOOL ok = wanted == 0 || ReadFile(self->handle, buffer, wanted, &read, nullptr);
    *size = read;
    return ok ? SZ_OK : SZ_ERROR_READ;
  }
  static SRes Seek(ISeekInStreamPtr p, Int64* position, ESzSeek origin) {
    const HandleInStream* self = reinterpret_cast<const HandleInStream*>(p);
    LARGE_INTEGER distance;
    distance.QuadPart = *position;
    LARGE_INTEGER now;
    const DWORD method = origin == SZ_SEEK_SET ? FILE_BEGIN : origin == SZ_SEEK_CUR ? FILE_CURRENT : FILE_END;
    if (!SetFilePointerEx(self->handle, distance, &now, method)) return SZ_ERROR_READ;
    *position = now.QuadPart;
    return SZ_OK;
  }
};

// The opened archive: file, look-ahead stream, database, the block being decoded piece by
// piece and the cache of a block decoded whole. Released in reverse order of acquisition.
struct SevenZipArchive {
  HandleInStream file;
  CLookToRead2 look{};
  CSzArEx db{};
  BlockMemory blockMemory;
  FolderStream stream;
  UInt32 blockIndex = 0xFFFFFFFF;
  Byte* outBuffer = nullptr;
  size_t outBufferSize = 0;

  explicit SevenZipArchive(HANDLE archive) {
    file.handle = archive;
    SzArEx_Init(&db);
  }
  ~SevenZipArchive() {
    SzArEx_Free(&db, &g_szAlloc);
    ISzAlloc_Free(&g_szAlloc, look.buf);
  }
  SevenZipArchive(const SevenZipArchive&) = delete;
  SevenZipArchive& operator=(const SevenZipArchive&) = delete;

  SRes OpenDatabase() {
    Int64 start = 0;
    RINOK(ISeekInStream_Seek(&file.vt, &start, SZ_SEEK_SET))
    LookToRead2_CreateVTable(&look, False);
    look.buf = static_cast<Byte*>(ISzAlloc_Alloc(&g_szAlloc, kLookAheadBufferSize));
    if (look.buf == nullptr) return SZ_ERROR_MEM;
    look.bufSize = kLookAheadBufferSize;
    look.realStream = &file.vt;
    LookToRead2_INIT(&look);
    CrcGenerateTable();
    return SzArEx_Open(&db, &look.vt, &g_szAlloc, &g_szAlloc);
  }

  // Reserves memory for the largest block that is decoded whole; a failure shows as the SDK's
  // out-of-memory code when such a block is decoded.
  void ReserveBlockMemory() {
    UInt64 largest = 0;
    for (UInt32 i = 0; i < db.db.NumFolders; ++i) {
      if (FolderStream::Decodes(db, i)) continue;
      const UInt64 size = SzAr_GetFolderUnpackSize(&db.db, i);
      if (size > largest) largest = size;
    }
    if (largest != static_cast<size_t>(largest) || !blockMemory.Reserve(static_cast<size_t>(largest)))
      blockMemory.Reserve(0);
  }

  // The entry's name with "\" as separator.
  std::wstring EntryName(UInt32 index) const {
    const size_t length = SzArEx_GetFileNameUtf16(&db, index, nullptr);
    std::u16string utf16(length, u'\0');
    SzArEx_GetFileNameUtf16(&db, index, reinterpret_cast<UInt16*>(utf16.data()));
    return EntryPathFromUtf16(utf16.c_str());
  }
};

// Creates (or empties) an entry's output file; a failure is logged with the file's path. A
// link in its place is removed as a link, and the file is opened without following one:
// nothing is written through a link. Others may read it while it is written, but neither
// write, rename nor delete it.
ScopedHandle CreateOutputFile(LPCWSTR filePath) {
  const DWORD attributes = GetFileAttributesW(filePath);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    WriteLog(3, L"Link removed, a file is extracted in its place: %s", filePath);
    RemoveLink(filePath);
  }
  ScopedHandle output(CreateFileW(filePath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!output.IsValid()) WriteLog(3, L"fssNewFile.good() Error, szFileAbsFullName = %s", filePath);
  return output;
}

// Decodes a file entry of a block the stream decodes and writes it piece by piece; its CRC
// is checked once its last byte is written. A file whose bytes turn out damaged, or that the
// drive cannot hold, is deleted, so that no damaged or half-written file is left behind.
SRes StreamFile(SevenZipArchive& archive, UInt32 index, LPCWSTR filePath, ScopedHandle& output) {
  const CSzArEx& db = archive.db;
  const UInt32 folder = db.FileToFolder[index];
  const UInt64 offset = db.UnpackPositions[index] - db.UnpackPositions[db.FolderToFile[folder]];
  // Entries come in archive order, so each file of a block starts where the one before ended.
  SRes res = archive.stream.Folder() == folder ? SZ_OK : archive.stream.Start(db, &archive.look.vt, folder);
  if (res == SZ_OK && archive.stream.Position() != offset) res = SZ_ERROR_FAIL;
  if (res != SZ_OK) {
    WriteLog(3, L"SzArEx_Extract Error, res = %d", res);
    return res;
  }

  output = CreateOutputFile(filePath);
  if (!output.IsValid()) return kWriteFailure;
  UInt32 crc = CRC_INIT_VAL;
  const Byte* data = nullptr;
  size_t size = 0;
  for (UInt64 left = SzArEx_GetFileSize(&db, index); left > 0; left -= size) {
    res = archive.stream.Read(left < kWriteSize ? static_cast<size_t>(left) : kWriteSize, &data, &size);
    if (res != SZ_OK) break;
    crc = CrcUpdate(crc, data, size);
    DWORD written = 0;
    if (!WriteFile(output.Get(), data, static_cast<DWORD>(size), &written, nullptr) || written != size) {
      output.Reset();
      DeleteFileW(filePath);  // a file cut short (a full drive) is not left behind either
      return kWriteFailure;
    }
  }
  if (res == SZ_OK && SzBitWithVals_Check(&db.CRCs, index) && CRC_GET_DIGEST(crc) != db.CRCs.Vals[index])
    res = SZ_ERROR_CRC;
  if (res != SZ_OK) {
    output.Reset();
    DeleteFileW(filePath);
    WriteLog(3, L"SzArEx_Extract Error, res = %d", res);
  }
  return res;
}

// Writes a file entry of a block decoded whole; the block is kept in the archive across
// entries.
SRes ExtractFile(SevenZipArchive& archive, UInt32 index, LPCWSTR filePath, ScopedHandle& output) {
  size_t offset = 0;
  size_t size = 0;
  const SRes res = SzArEx_Extract(&archive.db, &archive.look.vt, index, &archive.blockIndex, &archive.outBuffer,
                                  &archive.outBufferSize, &offset, &size, &archive.blockMemory.vt, &g_szAlloc);
  if (res != SZ_OK) {
    WriteLog(3, L"SzArEx_Extract Error, res = %d", res);
    return res;
  }

  output = CreateOutputFile(filePath);
  if (!output.IsValid()) return kWriteFailure;
  DWORD written = 0;
  const BOOL ok = size == 0 || WriteFile(output.Get(), archive.outBuffer + offset, static_cast<DWORD>(size),
                                         &written, nullptr);
  return ok && written == size ? SZ_OK : kWriteFailure;
}

// Writes one file entry, from the block stream when its block is one the stream decodes. Its
// attributes are set while the file is still held, so they reach the file written.
SRes UnzipFile(SevenZipArchive& archive, UInt32 index, EntryFolders& folders, const std::wstring& filePath) {
  const std::wstring parentPath = filePath.substr(0, filePath.find_last_of(L'\\'));
  if (!folders.Hold(parentPath)) return kWriteFailure;
  WriteLog(3, L"%s %s", filePath.c_str(), parentPath.c_str());

  const UInt32 folder = archive.db.FileToFolder[index];
  const bool streamed = folder != 0xFFFFFFFF && FolderStream::Decodes(archive.db, folder);
  ScopedHandle output;
  const SRes res = streamed ? StreamFile(archive, index, filePath.c_str(), output)
                            : ExtractFile(archive, index, filePath.c_str(), output);
  if (res == SZ_OK && SzBitWithVals_Check(&archive.db.Attribs, index))
    SetFileAttributesW(filePath.c_str(), archive.db.Attribs.Vals[index]);
  return res;
}

SRes UnzipEntry(SevenZipArchive& archive, UInt32 index, LPCWSTR destFolder, EntryFolders& folders) {
  const std::wstring name = archive.EntryName(index);
  std::wstring path;
  if (!EntryOutputPath(destFolder, name.c_str(), &path)) {
    WriteLog(3, L"Entry refused, it would leave the destination: szEntryName = %s", name.c_str());
    return SZ_ERROR_ARCHIVE;
  }
  if (!SzArEx_IsDir(&archive.db, index)) return UnzipFile(archive, index, folders, path);
  return folders.Hold(path) ? SZ_OK : kWriteFailure;
}

// The destination's full path without a trailing "\" (empty when it has none).
std::wstring FullFolderPath(LPCWSTR folder) {
  WCHAR full[MAX_PATH] = {};
  const DWORD length = GetFullPathNameW(folder, MAX_PATH, full, nullptr);
  if (length == 0 || length >= MAX_PATH) return std::wstring();
  std::wstring path(full);
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}
}  // namespace

bool Unzip7zip(LPCWSTR szZipFile, LPCWSTR szDestFolder, const UnzipProgress* progress) {
  if (szZipFile == nullptr || szDestFolder == nullptr) return false;
  if (!PathFileExistsW(szZipFile) || !PathFileExistsW(szDestFolder)) return false;
  const ScopedHandle file(CreateFileW(szZipFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) {
    WriteLog(3, L"InFile_OpenW fail szZipFile=%s", szZipFile);
    return false;
  }
  return Unzip7zipFile(file.Get(), szDestFolder, progress);
}

bool Unzip7zipFile(HANDLE zipFile, LPCWSTR szDestFolder, const UnzipProgress* progress) {
  if (szDestFolder == nullptr || !PathFileExistsW(szDestFolder)) return false;
  const std::wstring destination = FullFolderPath(szDestFolder);
  if (destination.empty()) return false;

  SevenZipArchive archive(zipFile);
  if (archive.OpenDatabase() != SZ_OK) return false;
  archive.ReserveBlockMemory();

  g_nUnzipTotal = archive.db.NumFiles;
  EntryFolders folders(destination);
  SRes res = folders.Hold(destination) ? SZ_OK : kWriteFailure;
  for (UInt32 i = 0; i < archive.db.NumFiles && res == SZ_OK; ++i) {
    if (progress != nullptr && progress->callback != nullptr) progress->callback(progress->userData, &i);
    res = UnzipEntry(archive, i, destination.c_str(), folders);
  }
  return res == SZ_OK;
}

UINT GetUnzipEntryTotal() {
  return g_nUnzipTotal;
}
