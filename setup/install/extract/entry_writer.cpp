#include "install/extract/entry_writer.h"

#include <utility>

#include "install/extract/entry_name.h"
#include "support/file_links.h"
#include "support/held_folder.h"
#include "support/scoped_handle.h"

namespace {
// The most bytes handed to one WriteFile call.
const size_t kWriteSize = 1 << 20;
// A failure to make or write an output file.
const SRes kWriteFailure = SZ_ERROR_FAIL;

bool WriteAll(HANDLE output, const Byte* data, size_t size) {
  DWORD written = 0;
  return size == 0 || (WriteFile(output, data, static_cast<DWORD>(size), &written, nullptr) && written == size);
}
}  // namespace

EntryWriter::EntryWriter(const CSzArEx& db, ArchiveLook& look, BlockBytes& blocks, const std::wstring& destination,
                         EntryLog& log, UpdateJournal* journal)
    : m_db(db),
      m_look(look),
      m_destination(destination),
      m_log(log),
      m_folders(destination, log),
      m_blocks(&blocks),
      m_cache(db) {
  if (journal != nullptr) {
    m_placer = std::make_unique<FilePlacer>(*journal, log);
    m_folders.SetBeforeCreate([journal](const std::wstring& folder) { return journal->NoteFolder(folder); });
  }
}

bool EntryWriter::HoldDestination() {
  return m_folders.Hold(m_destination);
}

SRes EntryWriter::Write(UInt32 index, CreatedByEntry* created) {
  const std::wstring name = ArchiveEntryName(m_db, index);
  std::wstring path;
  if (!EntryOutputPath(m_destination.c_str(), name.c_str(), &path)) {
    m_log.Write(L"Entry refused, it would leave the destination: szEntryName = %s", name.c_str());
    return SZ_ERROR_ARCHIVE;
  }
  std::vector<std::wstring>* folders = created != nullptr ? &created->folders : nullptr;
  if (SzArEx_IsDir(&m_db, index)) return m_folders.Hold(path, folders) ? SZ_OK : kWriteFailure;

  const std::wstring parentPath = path.substr(0, path.find_last_of(L'\\'));
  if (!m_folders.Hold(parentPath, folders)) return kWriteFailure;
  m_log.Write(L"%s %s", path.c_str(), parentPath.c_str());
  return WriteFileEntry(index, path, created);
}

// Writes one file entry, from the block stream when its block is one the stream decodes. Its
// attributes are set while the file is still held, so they reach the file written.
SRes EntryWriter::WriteFileEntry(UInt32 index, const std::wstring& filePath, CreatedByEntry* created) {
  const UInt32 folder = m_db.FileToFolder[index];
  const bool streamed = folder != 0xFFFFFFFF && FolderStream::Decodes(m_db, folder);
  const Byte* data = nullptr;
  size_t size = 0;
  SRes res = SZ_OK;
  if (streamed) {
    res = m_blocks->Seek(folder, OffsetInBlock(m_db, index));
  } else {
    res = m_cache.File(m_look.Stream(), index, &data, &size);
  }
  if (res != SZ_OK) {
    m_log.Write(L"SzArEx_Extract Error, res = %d", res);
    return res;
  }

  bool existed = false;
  std::wstring outputPath = filePath;  // where the bytes go: the file itself, or a name of its own
  ScopedHandle output(m_placer ? m_placer->CreateStaged(filePath, &existed, &outputPath)
                               : CreateOutputFile(filePath.c_str(), &existed));
  if (!output.IsValid()) return kWriteFailure;
  if (created != nullptr && !existed) created->file = filePath;
  if (streamed) {
    res = StreamFile(index, outputPath.c_str(), output);
  } else {
    res = WriteAll(output.Get(), data, size) ? SZ_OK : kWriteFailure;
  }
  const bool attributesDefined = SzBitWithVals_Check(&m_db.Attribs, index);
  if (res == SZ_OK && attributesDefined) SetFileAttributesW(outputPath.c_str(), m_db.Attribs.Vals[index]);
  if (res == SZ_OK && m_placer) {
    output.Reset();
    if (!m_placer->Place(outputPath, filePath, existed, attributesDefined)) res = kWriteFailure;
  }
  return res;
}

// Creates (or empties) an entry's output file; a failure is logged with the file's path. A
// link in its place is removed as a link, and the file is opened without following one:
// nothing is written through a link. A file that has other names too (a hard link) is not
// emptied or written: the name goes and the file is made anew. Others may read it while it
// is written, but neither write, rename nor delete it.
HANDLE EntryWriter::CreateOutputFile(LPCWSTR filePath, bool* existed) {
  const DWORD attributes = GetFileAttributesW(filePath);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    m_log.Write(L"Link removed, a file is extracted in its place: %s", filePath);
    RemoveLink(filePath);
  }
  // Opened as it is, not emptied yet: its names are counted on the handle first.
  ScopedHandle output(CreateFileW(filePath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  *existed = output.IsValid() && GetLastError() == ERROR_ALREADY_EXISTS;
  if (output.IsValid() && OpenedThroughLink(output.Get(), filePath)) {
    m_log.Write(L"Output refused, it is reached through a link: %s", filePath);
    output.Reset();
  } else if (*existed && !IsSoleName(output.Get())) {
    m_log.Write(L"Hard link removed, a file is extracted in its place: %s", filePath);
    output.Reset();
    if (DeleteFileW(filePath))
      output.Reset(CreateFileW(filePath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    *existed = false;
  } else if (*existed && !SetEndOfFile(output.Get())) {
    output.Reset();
  }
  if (!output.IsValid()) m_log.Write(L"fssNewFile.good() Error, szFileAbsFullName = %s", filePath);
  return output.Release();
}

// Decodes a file entry of a block the stream decodes and writes it piece by piece; its CRC
// is checked once its last byte is written. A file whose bytes turn out damaged, that the
// drive cannot hold, or that is given up on request, is deleted, so that no damaged or
// half-written file is left behind.
SRes EntryWriter::StreamFile(UInt32 index, LPCWSTR filePath, ScopedHandle& output) {
  SRes res = SZ_OK;
  bool decoded = true;  // false when the decoder failed or the bytes did not check
  UInt32 crc = CRC_INIT_VAL;
  const Byte* data = nullptr;
  size_t size = 0;
  for (UInt64 left = SzArEx_GetFileSize(&m_db, index); left > 0; left -= size) {
    if (m_stopRequested && m_stopRequested()) {
      res = SZ_ERROR_PROGRESS;
      break;
    }
    res = m_blocks->Read(left < kWriteSize ? static_cast<size_t>(left) : kWriteSize, &data, &size);
    if (res != SZ_OK) {
      decoded = false;
      break;
    }
    crc = CrcUpdate(crc, data, size);
    if (!WriteAll(output.Get(), data, size)) {
      res = kWriteFailure;  // a file cut short (a full drive) goes too
      break;
    }
  }
  if (res == SZ_OK && SzBitWithVals_Check(&m_db.CRCs, index) && CRC_GET_DIGEST(crc) != m_db.CRCs.Vals[index]) {
    res = SZ_ERROR_CRC;
    decoded = false;
  }
  if (res != SZ_OK) {
    output.Reset();
    DeleteFileW(filePath);
    if (!decoded) m_log.Write(L"SzArEx_Extract Error, res = %d", res);
  }
  return res;
}
