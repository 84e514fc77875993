#include "install/unzip7zip.h"

#include <string>

#include "install/entry_name.h"
#include "install/folder_stream.h"
#include "lzma/sdk.h"
#include "support/folder_helpers.h"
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

// The opened archive: file, look-ahead stream, database, the block being decoded piece by
// piece and the cache of a block decoded whole. Released in reverse order of acquisition.
struct SevenZipArchive {
  CFileInStream file{};
  CLookToRead2 look{};
  CSzArEx db{};
  BlockMemory blockMemory;
  FolderStream stream;
  bool fileOpen = false;
  UInt32 blockIndex = 0xFFFFFFFF;
  Byte* outBuffer = nullptr;
  size_t outBufferSize = 0;

  SevenZipArchive() {
    File_Construct(&file.file);
    SzArEx_Init(&db);
  }
  ~SevenZipArchive() {
    SzArEx_Free(&db, &g_szAlloc);
    ISzAlloc_Free(&g_szAlloc, look.buf);
    if (fileOpen) File_Close(&file.file);
  }
  SevenZipArchive(const SevenZipArchive&) = delete;
  SevenZipArchive& operator=(const SevenZipArchive&) = delete;

  WRes OpenFile(LPCWSTR path) {
    const WRes res = InFile_OpenW(&file.file, path);
    fileOpen = res == 0;
    return res;
  }

  SRes OpenDatabase() {
    FileInStream_CreateVTable(&file);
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

void CreateMissingFolder(LPCWSTR path) {
  if (!PathIsDirectoryW(path)) CreateFolder(path, true);
}

// Creates (or empties) an entry's output file; a failure is logged with the file's path.
ScopedHandle CreateOutputFile(LPCWSTR filePath) {
  ScopedHandle output(CreateFileW(filePath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!output.IsValid()) WriteLog(3, L"fssNewFile.good() Error, szFileAbsFullName = %s", filePath);
  return output;
}

// Decodes a file entry of a block the stream decodes and writes it piece by piece; its CRC
// is checked once its last byte is written. A file whose bytes turn out damaged, or that the
// drive cannot hold, is deleted, so that no damaged or half-written file is left behind.
SRes StreamFile(SevenZipArchive& archive, UInt32 index, LPCWSTR filePath) {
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

  ScopedHandle output = CreateOutputFile(filePath);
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
SRes ExtractFile(SevenZipArchive& archive, UInt32 index, LPCWSTR filePath) {
  size_t offset = 0;
  size_t size = 0;
  const SRes res = SzArEx_Extract(&archive.db, &archive.look.vt, index, &archive.blockIndex, &archive.outBuffer,
                                  &archive.outBufferSize, &offset, &size, &archive.blockMemory.vt, &g_szAlloc);
  if (res != SZ_OK) {
    WriteLog(3, L"SzArEx_Extract Error, res = %d", res);
    return res;
  }

  ScopedHandle output = CreateOutputFile(filePath);
  if (!output.IsValid()) return kWriteFailure;
  DWORD written = 0;
  const BOOL ok = size == 0 || WriteFile(output.Get(), archive.outBuffer + offset, static_cast<DWORD>(size),
                                         &written, nullptr);
  return ok && written == size ? SZ_OK : kWriteFailure;
}

// Writes one file entry, from the block stream when its block is one the stream decodes.
SRes UnzipFile(SevenZipArchive& archive, UInt32 index, LPCWSTR destFolder, LPCWSTR name) {
  WCHAR filePath[MAX_PATH] = {};
  PathCombineW(filePath, destFolder, name);
  WCHAR parentPath[MAX_PATH] = {};
  wcsncpy(parentPath, filePath, MAX_PATH - 1);
  PathRemoveFileSpecW(parentPath);
  CreateMissingFolder(parentPath);
  WriteLog(3, L"%s %s", filePath, parentPath);

  const UInt32 folder = archive.db.FileToFolder[index];
  const bool streamed = folder != 0xFFFFFFFF && FolderStream::Decodes(archive.db, folder);
  const SRes res = streamed ? StreamFile(archive, index, filePath) : ExtractFile(archive, index, filePath);
  if (res == SZ_OK && SzBitWithVals_Check(&archive.db.Attribs, index))
    SetFileAttributesW(filePath, archive.db.Attribs.Vals[index]);
  return res;
}

SRes UnzipEntry(SevenZipArchive& archive, UInt32 index, LPCWSTR destFolder) {
  const std::wstring name = archive.EntryName(index);
  if (!IsSafeEntryName(name.c_str())) {
    WriteLog(3, L"Entry refused, it would leave the destination: szEntryName = %s", name.c_str());
    return SZ_ERROR_ARCHIVE;
  }
  if (!SzArEx_IsDir(&archive.db, index)) return UnzipFile(archive, index, destFolder, name.c_str());

  WCHAR folderPath[MAX_PATH] = {};
  PathCombineW(folderPath, destFolder, name.c_str());
  CreateMissingFolder(folderPath);
  return SZ_OK;
}
}  // namespace

bool Unzip7zip(LPCWSTR szZipFile, LPCWSTR szDestFolder, const UnzipProgress* progress) {
  if (szZipFile == nullptr || szDestFolder == nullptr) return false;
  if (!PathFileExistsW(szZipFile) || !PathFileExistsW(szDestFolder)) return false;

  SevenZipArchive archive;
  if (archive.OpenFile(szZipFile) != 0) {
    WriteLog(3, L"InFile_OpenW fail szZipFile=%s", szZipFile);
    return false;
  }
  if (archive.OpenDatabase() != SZ_OK) return false;
  archive.ReserveBlockMemory();

  g_nUnzipTotal = archive.db.NumFiles;
  SRes res = SZ_OK;
  for (UInt32 i = 0; i < archive.db.NumFiles && res == SZ_OK; ++i) {
    if (progress != nullptr && progress->callback != nullptr) progress->callback(progress->userData, &i);
    res = UnzipEntry(archive, i, szDestFolder);
  }
  return res == SZ_OK;
}

UINT GetUnzipEntryTotal() {
  return g_nUnzipTotal;
}
